#pragma once

class QCoreApplication;

namespace tessaron {

// Qt's own words in the window (the buttons of message boxes, the name entry's edit menu) in
// Japanese, as the rest of the window is, whatever the desktop's language: Qt's Japanese
// translation is loaded from where Qt keeps its translations. Returns false when it is not there;
// Qt's words then stay English.
bool installQtJapanese(QCoreApplication &application);

} // namespace tessaron
