#pragma once

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace kf::test {

// Runs `check` as a user without privileges, where permissions hold (root ignores them):
// in a child process when this one runs as root, so nothing else may run beside it then.
// Returns its exit status: 0 when every check held.
inline int asUnprivilegedUser(const std::function<bool()>& check)
{
    if (geteuid() != 0) {
        return check() ? 0 : 1;
    }
    const pid_t child = fork();
    if (child == 0) {
        const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
        _exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace kf::test
