// Test support: the largest file the process may write, lowered for a test and restored after it. A
// write past it fails with "File too large" as the system's own refusal, where a full disk cannot be
// had; the signal the system sends then is ignored meanwhile, so that the write fails as on a full disk
// instead of ending the process.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace kaldo::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        struct rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit saved_ {};
    void (*previous_)(int) = SIG_DFL;
};

}  // namespace kaldo::test
