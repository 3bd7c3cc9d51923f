#pragma once
// Runs part of a test in a child process that can read what the test wrote but not write it: as the user
// "nobody" when the tests run as root (whom no folder or file mode stops), else as the same user, so that
// a folder or file made read-only with chmod is read-only to it.

#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

// `body` runs in the child and returns "" when every check held, else what failed. It may call `pause`,
// which runs `onPause` in the test's own process (to make a folder writable, say) and returns when that
// has finished. Returns what `body` returned, or why the child ended without an answer.
inline std::string RunAsReader(
    const std::function<std::string(const std::function<void()>& pause)>& body,
    const std::function<void()>& onPause = [] {}) {
    int toParent[2];
    int toChild[2];
    if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "no fork";
    }
    if (child == 0) {
        ::close(toParent[0]);
        ::close(toChild[1]);
        if (::geteuid() == 0) {
            constexpr id_t kNobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                ::_exit(3);
            }
        }
        const auto pause = [&] {
            char c = 'p';
            if (::write(toParent[1], &c, 1) != 1 || ::read(toChild[0], &c, 1) != 1) {
                ::_exit(4);
            }
        };
        const std::string result = "r" + body(pause);
        const bool sent =
            ::write(toParent[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 5);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    std::string answer;
    char c = 0;
    while (::read(toParent[0], &c, 1) == 1) {
        if (answer.empty() && c == 'p') {
            onPause();
            if (::write(toChild[1], &c, 1) != 1) {
                break;
            }
            continue;
        }
        answer += c;
    }
    ::close(toParent[0]);
    ::close(toChild[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (answer.empty() || answer[0] != 'r') {
        return "the reader process ended without an answer (status " + std::to_string(status) + ")";
    }
    return answer.substr(1);
}

} // namespace test
