/*
 * Holds the host's file-system helpers: checks that a path fits one record of the file list,
 * escapes control characters for messages, resolves an input's folder, reads the tail of a file
 * without reading past a cap, and manages the run's working folder through WorkFolder. WorkFolder
 * works from descriptors: take() opens the parent, makes or opens the folder, checks its owner and
 * mode, locks its lock file and checks again that both names still lead to the objects held. Only
 * after that do write(), enter() and remove() work through dir_. The destructor closes all three
 * descriptors, which also releases the lock.
 */
#include "hostfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kaldo::host {

namespace {

// The longest path a record of the file list holds.
constexpr std::size_t RECORD_LIMIT = 256;

// Byte 0 is not counted, while bytes 1 to 31 and 127 are, so '\t' (9) and 0x7F give true and 'a'
// gives false.
bool isControl(unsigned char c) { return c != 0 && (c < 32 || c == 127); }

std::string errorText(int err) { return std::strerror(err); }

// What stands at a name instead of a folder, for a message.
std::string kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISREG(mode)) return "a file";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a folder";
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

bool hasControl(const std::string& text) {
    for (const char c : text)
        if (isControl(static_cast<unsigned char>(c))) return true;
    return false;
}

std::string shown(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (isControl(c)) {
            char code[8];
            // Byte 27 becomes "\x1B", four characters, which fit the 8-byte buffer with its
            // terminator.
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(c));
            out += code;
        } else {
            out += ch;
        }
    }
    return out;
}

// The first failing check is the one reported, and back() is reached only after the empty case has
// returned; the length is counted in bytes, so each byte of a multibyte character counts.
std::string recordProblem(const std::string& path) {
    if (path.empty()) return "it is empty";
    if (hasControl(path))
        return "it holds a control character (shown as \\n, \\r, \\t or \\xHH), and the file list holds one path "
               "a line";
    if (path.back() == ' ') return "it ends in a blank, which the engine does not take as part of a path";
    if (path.size() > RECORD_LIMIT)
        return "it has " + std::to_string(path.size()) + " characters, more than the 256 a record of the file list holds";
    return "";
}

std::string resolvedFolder(const std::string& file, std::string& why) {
    // A bare name such as "job.inp" has an empty parent, so "." is resolved, that is, the current
    // directory.
    std::string parent = std::filesystem::path(file).parent_path().string();
    if (parent.empty()) parent = ".";
    // With a null buffer realpath allocates the result, which is released with free() once copied.
    char* real = ::realpath(parent.c_str(), nullptr);
    if (real == nullptr) {
        why = errorText(errno);
        return "";
    }
    std::string folder = real;
    std::free(real);
    return folder;
}

std::string readBounded(const std::string& path, std::size_t cap) {
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting; the S_ISREG test below
    // then leaves it unread.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return "";
    struct stat st {};
    std::string text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const std::size_t size = static_cast<std::size_t>(st.st_size);
        // With a 100-byte file and cap 30, want is 30 and from is 70, so bytes 70 to 99 are read
        // and then everything up to and including their first '\n' is dropped; a piece with no
        // '\n' becomes empty.
        const std::size_t want = size < cap ? size : cap;
        const off_t from = static_cast<off_t>(size - want);
        text.resize(want);
        std::size_t got = 0;
        while (got < want) {
            // pread reads at explicit offsets, so short reads simply continue; EINTR is retried,
            // and 0 (the file shrank) stops the loop, after which resize keeps only what arrived.
            const ssize_t n = ::pread(fd, text.data() + got, want - got, from + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
        if (from > 0) {
            // A piece cut from the file's end: it starts with the first whole line in it.
            const std::size_t eol = text.find('\n');
            text.erase(0, eol == std::string::npos ? text.size() : eol + 1);
        }
    }
    ::close(fd);
    return text;
}

// Closing lock_ releases the flock taken in take(); closeFd leaves -1 behind, so a descriptor
// never taken is skipped.
WorkFolder::~WorkFolder() {
    closeFd(lock_);
    closeFd(dir_);
    closeFd(parent_);
}

WorkFolder::Outcome WorkFolder::take(const std::string& parent, const std::string& name,
                                     const std::vector<std::string>& own, std::string& why) {
    name_ = name;
    own_ = own;
    own_.push_back("Names.dat");
    // A parent of "/" gives "/.kaldo-x" rather than "//.kaldo-x".
    path_ = (parent == "/" ? "" : parent) + "/" + name;
    parent_ = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent_ < 0) {
        why = "cannot open the folder " + shown(parent) + ": " + errorText(errno);
        return Outcome::Failed;
    }
    const std::string shownPath = shown(path_);
    // The folder of a run that ended may vanish between our open and our lock: take it again then.
    for (int attempt = 0; attempt < 20 && dir_ < 0; ++attempt) {
        // EEXIST means an existing folder is to be taken over; made records whether this round
        // created it, and only then is the mode corrected.
        const bool made = ::mkdirat(parent_, name.c_str(), 0700) == 0;
        if (!made && errno != EEXIST) {
            why = "cannot make the working folder " + shownPath + ": " + errorText(errno);
            return Outcome::Failed;
        }
        // O_NOFOLLOW makes the open fail when a symbolic link stands at the name; fstatat without
        // following then tells a non-folder apart from other failures.
        int dir = ::openat(parent_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir < 0) {
            const int err = errno;
            if (err == ENOENT) continue;
            struct stat there {};
            if (::fstatat(parent_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(there.st_mode)) {
                why = "the working folder's name " + shownPath + " is taken by " + kindOf(there.st_mode) +
                      "; kaldo makes its working folder itself and never works through a link or in a file's "
                      "place: remove or rename it";
                return Outcome::Refused;
            }
            why = "cannot open the working folder " + shownPath + ": " + errorText(err);
            return Outcome::Failed;
        }
        struct stat folder {};
        if (::fstat(dir, &folder) != 0) {
            why = "cannot look at the working folder " + shownPath + ": " + errorText(errno);
            ::close(dir);
            return Outcome::Failed;
        }
        // mkdir's mode is masked by the umask, which can only remove bits: umask 0277 leaves 0500,
        // which fchmod restores to 0700.
        if (made && (folder.st_mode & 07777) != 0700) {
            // Whatever the umask left of 0700: only the user may enter, read and write.
            (void)::fchmod(dir, 0700);
            // The local copy is set to the mode requested so the checks below read 0700.
            folder.st_mode = (folder.st_mode & ~07777) | 0700;
        }
        if (folder.st_uid != ::geteuid()) {
            why = "the working folder " + shownPath + " belongs to another user (uid " + std::to_string(folder.st_uid) +
                  "); kaldo works only in a folder of its own: have it removed, or run the input from a copy "
                  "in a folder of yours";
            ::close(dir);
            return Outcome::Refused;
        }
        if ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
            char mode[8];
            // A mode of 0775 prints as "0775".
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(folder.st_mode & 07777));
            why = "the working folder " + shownPath + " may be written by others (mode " + mode +
                  "), so its file list could be changed under the run; kaldo makes it with mode 0700: remove it";
            ::close(dir);
            return Outcome::Refused;
        }
        // O_NONBLOCK keeps a FIFO planted as "lock" from blocking the open; the S_ISREG test then
        // refuses it.
        int lock = ::openat(dir, "lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        struct stat held {};
        if (lock < 0 || ::fstat(lock, &held) != 0 || !S_ISREG(held.st_mode)) {
            const int err = errno;
            struct stat there {};
            const bool odd = ::fstatat(dir, "lock", &there, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(there.st_mode);
            if (odd)
                why = "the lock file " + shownPath + "/lock is " + kindOf(there.st_mode) +
                      ", not a file of kaldo's own; remove the working folder " + shownPath;
            else
                why = "cannot make the lock file " + shownPath + "/lock: " + errorText(err);
            if (lock >= 0) ::close(lock);
            ::close(dir);
            return odd ? Outcome::Refused : Outcome::Failed;
        }
        // LOCK_NB returns EWOULDBLOCK at once while another run holds the lock, which becomes Busy
        // instead of a wait.
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(lock);
            ::close(dir);
            if (err == EWOULDBLOCK) return Outcome::Busy;
            why = "cannot lock " + shownPath + "/lock: " + errorText(err);
            return Outcome::Failed;
        }
        // The lock held is the one the folder names, and the folder the one its parent names.
        struct stat namedLock {}, namedDir {};
        // Device and inode of the held descriptors are compared with what the names lead to now; a
        // folder removed and made again after our open fails this, and the loop tries again.
        if (::fstatat(dir, "lock", &namedLock, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, namedLock) &&
            ::fstatat(parent_, name.c_str(), &namedDir, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(folder, namedDir)) {
            dir_ = dir;
            lock_ = lock;
            // dev_ and ino_ let remove() act only on this very folder.
            dev_ = folder.st_dev;
            ino_ = folder.st_ino;
        } else {
            ::close(lock);
            ::close(dir);
        }
    }
    if (dir_ < 0) {
        why = "the working folder " + shownPath + " keeps changing under another run";
        return Outcome::Failed;
    }
    // What a run that was killed left behind goes: kaldo's own names only, each removed as it stands (a
    // link as a link). A folder planted under one of them stays, and the engine refuses to open it.
    for (const std::string& file : own_) (void)::unlinkat(dir_, file.c_str(), 0);
    return Outcome::Ready;
}

bool WorkFolder::write(const std::string& file, const std::string& text, std::string& why) const {
    (void)::unlinkat(dir_, file.c_str(), 0);
    const int fd = ::openat(dir_, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "cannot write " + shown(path_ + "/" + file) + ": " + errorText(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write returning 0 sets no errno, so EIO is reported then.
            why = "cannot write " + shown(path_ + "/" + file) + ": " + errorText(n < 0 ? errno : EIO);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // A write error can show only at close, so close's result decides success.
    if (::close(fd) != 0) {
        why = "cannot write " + shown(path_ + "/" + file) + ": " + errorText(errno);
        return false;
    }
    return true;
}

bool WorkFolder::enter(std::string& why) const {
    // fchdir enters the folder held by the descriptor, whatever its name leads to by now.
    if (::fchdir(dir_) == 0) return true;
    why = "cannot enter the working folder " + shown(path_) + ": " + errorText(errno);
    return false;
}

bool WorkFolder::remove() {
    if (dir_ < 0) return true;
    for (const std::string& file : own_) (void)::unlinkat(dir_, file.c_str(), 0);
    // Anything left besides the lock was not made by kaldo: it stays, and so do the folder and its lock.
    bool others = false;
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // scanned and dir_ stays open; the duplicate shares the directory offset, hence the rewind.
    const int scanFd = ::dup(dir_);
    if (DIR* scan = scanFd >= 0 ? ::fdopendir(scanFd) : nullptr) {
        ::rewinddir(scan);
        while (const dirent* e = ::readdir(scan)) {
            const std::string n = e->d_name;
            if (n != "." && n != ".." && n != "lock") others = true;
        }
        ::closedir(scan);
    } else {
        if (scanFd >= 0) ::close(scanFd);
        // A folder that cannot be listed counts as holding foreign files, so it is kept.
        others = true;
    }
    if (others) return false;
    (void)::unlinkat(dir_, "lock", 0);
    struct stat named {};
    bool gone = false;
    // Only the folder taken: a name that meanwhile names another is left alone.
    if (::fstatat(parent_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == dev_ &&
        named.st_ino == ino_)
        gone = ::unlinkat(parent_, name_.c_str(), AT_REMOVEDIR) == 0;
    return gone;
}

}  // namespace kaldo::host
