#pragma once

#include <sys/fsuid.h>
#include <sys/types.h>

namespace tessaron {

// The user this process makes and opens files as, whose files it may take for its own: the
// effective user, unless the process set its file access apart (setfsuid). Asking for an invalid
// user changes nothing and gives the one in use.
inline uid_t fileUser()
{
    return uid_t(::setfsuid(uid_t(-1)));
}

} // namespace tessaron
