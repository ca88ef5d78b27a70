/*
 * Asks the user at start how to go on when the prize file cannot be read or looks to be UTF-8, and
 * has the keeper take the chosen way. offerWayIn offers one way, by what the keeper has: a rescue
 * version first, then a blank file for a missing one, then, for a fault of the text, a blank file
 * in place of the old one. Each choice to end becomes a StartRefusal marked as told.
 * offerUtf8Reading asks only when the keeper found UTF-8 text and never ends the start.
 */
#include "app/startchoice.h"

#include "format/prizefileerror.h"
#include "format/utf8names.h"
#include "storage/recordkeeper.h"
#include "widgets/longtext.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace tessaron {

namespace {

// Which of the two buttons Enter takes.
enum class Default { WayIn, End };

// Asks, the way in beside the other way (「終了」); returns whether the user took the way in.
bool ask(QWidget *window, QMessageBox::Icon icon, const QString &text, const QString &wayIn,
         Default byDefault = Default::WayIn, const QString &other = QStringLiteral("終了"))
{
    // The question also goes to the log output.
    qInfo("%s", qUtf8Printable(text));
    QMessageBox box(icon, window->windowTitle(), text, QMessageBox::NoButton, window);
    QPushButton *in = box.addButton(wayIn, QMessageBox::AcceptRole);
    QPushButton *end = box.addButton(other, QMessageBox::RejectRole);
    box.setDefaultButton(byDefault == Default::WayIn ? in : end);
    // Escape or closing the box counts as the other button, so only a click on the way in returns
    // true.
    box.setEscapeButton(end);
    box.exec();
    return box.clickedButton() == in;
}

} // namespace

std::optional<StartRefusal> offerWayIn(QWidget *window, RecordKeeper &records,
                                       const PrizeFileError &failure, PrizeTable &read)
{
    const QString name = QFileInfo(records.path()).fileName();
    std::optional<PrizeFileError> wayInFailed;
    // A rescue, when the keeper has one, is offered whatever the kind of failure.
    if (const auto rescue = records.rescue()) {
        const QString text = failure.message()
            + QStringLiteral("\n\n「前の版で開く」を選ぶと、%1（%2 の状態）を %3 にして開きます。"
                             "今の %3 は %4 に残します。")
                  .arg(QFileInfo(rescue->path).fileName(),
                       rescue->time.toString(QStringLiteral("yyyy/MM/dd HH:mm")), name,
                       QDir::toNativeSeparators(records.versions().folderInUse()));
        if (!ask(window, QMessageBox::Critical, text, QStringLiteral("前の版で開く")))
            return StartRefusal {failure.message(), true};
        wayInFailed = records.openRescue(read);
    } else if (failure.kind() == PrizeFileError::Kind::Missing) {
        const QString text = failure.message()
            + QStringLiteral("\n\n「新しく作る」を選ぶと、景品データが空の %1 をフォルダー %2 "
                             "に作って開きます。")
                  .arg(name, QDir::toNativeSeparators(QFileInfo(records.target()).absolutePath()));
        if (!ask(window, QMessageBox::Question, text, QStringLiteral("新しく作る")))
            return StartRefusal {failure.message(), true};
        wayInFailed = records.createBlank(read);
    } else if (failure.isFaultOfText()) {
        // Nothing to open instead: a blank file, but only when asked for, as it leaves the
        // records behind.
        const QString text = failure.message()
            + QStringLiteral("\n\n「新しく作る」を選ぶと、今の %1 を %2 に残してから、景品データが"
                             "空の %1 にして開きます。")
                  .arg(name, QDir::toNativeSeparators(records.versions().folderInUse()));
        // Ending is the default here, so Enter does not leave the records behind for a blank file.
        if (!ask(window, QMessageBox::Critical, text, QStringLiteral("新しく作る"), Default::End))
            return StartRefusal {failure.message(), true};
        wayInFailed = records.openBlankInstead(read);
    } else {
        // Any other failure has no way in: the start ends with no box shown, so the refusal is not
        // marked as told.
        return StartRefusal {failure.message()};
    }
    // The way in itself failed, and its message ends the start instead.
    if (wayInFailed)
        return StartRefusal {wayInFailed->message()};
    return std::nullopt;
}

void offerUtf8Reading(QWidget *window, RecordKeeper &records, PrizeTable &read)
{
    if (!records.wasUtf8Text())
        return;
    const QString name = QFileInfo(records.path()).fileName();
    QString text = QStringLiteral("%1 は UTF-8 で保存されているようです。Shift_JIS として読むと、"
                                  "景品名が化けます")
                       .arg(name);
    // Where an example name exists, both of its readings are added to show the garbling.
    if (const auto example = Utf8Names::example(read)) {
        text += QStringLiteral("（「%1」が「%2」に）")
                    .arg(startOf(example->asUtf8), startOf(example->asCodePage932));
    }
    text += QStringLiteral("。\n\n「UTF-8 として読む」を選ぶと、今の %1 を %2 に残してから、"
                           "景品名を Shift_JIS に直して保存します。")
                .arg(name, QDir::toNativeSeparators(records.versions().folderInUse()));
    // 「そのまま開く」 keeps the names as they were read and leaves the file as it is.
    if (!ask(window, QMessageBox::Question, text, QStringLiteral("UTF-8 として読む"),
             Default::WayIn, QStringLiteral("そのまま開く"))) {
        return;
    }
    // A refused conversion does not end the start: it is logged and shown, and the names stay as
    // read.
    if (const auto refused = records.readNamesAsUtf8(read)) {
        qWarning("%s", qUtf8Printable(refused->message()));
        QMessageBox::warning(window, window->windowTitle(), refused->message());
    }
}

} // namespace tessaron
