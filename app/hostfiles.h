// The kaldo host's dealings with the file system around a run: the paths the file list can hold, the
// run's working folder, and reading back what the engine wrote without ever reading without end.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace kaldo::host {

// True when the text holds a control character (bytes 1 to 31 and 127: a line end, a tab, an escape).
bool hasControl(const std::string& text);

// A path as a message shows it: a control character written as \n, \r, \t or \xHH, so that a name
// holding one never moves the terminal's cursor or splits a line of the message.
std::string shown(const std::string& text);

// Why the path cannot stand as a record of the file list ("" when it can). The engine reads a record as
// one line, up to its line end, with a CR before the line end and the blanks at its end taken away, and
// at most 256 characters of it. So a path is read back as written exactly when it holds no control
// character (no line end can split it, no CR or tab can be cut from it), does not end in a blank, and
// has 1 to 256 characters.
std::string recordProblem(const std::string& path);

// The folder that the path of a file names, as the file system resolves it (symbolic links and ".."
// followed in order, as opening the file does), not as the text reads; "" when it cannot be resolved,
// why then saying so.
std::string resolvedFolder(const std::string& file, std::string& why);

// What the regular file at path (or a link to one) holds, read without ever taking more than the file
// held when it was opened nor more than cap bytes: a longer file gives its last cap bytes from the
// first line that starts in them. A file that is not a regular one (a FIFO, a device) or cannot be
// opened reads as empty, at once.
std::string readBounded(const std::string& path, std::size_t cap);

// The run's working folder: made by kaldo alone and held under an exclusive lock while the object lives.
// Every file of it is opened through the folder itself and never through a symbolic link.
class WorkFolder {
public:
    enum class Outcome {
        Ready,    // the folder is the run's own, locked, and empty of kaldo's files
        Busy,     // another run holds its lock
        Refused,  // something stands at its name that kaldo does not take over (why says what)
        Failed,   // the file system refused (why says what)
    };

    WorkFolder() = default;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder();

    // Takes the folder name inside parent (a resolved folder): made with mode 0700 when it is not
    // there. One that is there is taken over only when it is a folder (not a link to one) of this user
    // that no one else may write in (no write permission for group or others), as a folder kaldo made
    // is; its lock file must be a regular file. Of a folder taken over, the files named in own (kaldo's
    // file names) are removed, links among them as links; nothing else in it is touched.
    Outcome take(const std::string& parent, const std::string& name, const std::vector<std::string>& own,
                 std::string& why);

    // Writes a file of the folder anew: created (never through a link), mode 0600, holding text.
    bool write(const std::string& file, const std::string& text, std::string& why) const;

    // Makes the folder the current directory.
    bool enter(std::string& why) const;

    // The folder's descriptor (for a signal handler's writes into it), -1 when not taken.
    int descriptor() const { return dir_; }
    const std::string& path() const { return path_; }

    // Removes kaldo's own files (the names of take(), the file list and the lock) and then the folder
    // when that leaves it empty; links are removed as links, nothing is removed recursively. False when
    // the folder stays because it holds files that kaldo did not make.
    bool remove();

private:
    int parent_ = -1, dir_ = -1, lock_ = -1;
    std::string name_, path_;
    std::vector<std::string> own_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

}  // namespace kaldo::host
