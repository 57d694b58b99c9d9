// zpack build [--chunk-size N] [--leave-out NAME]... DIR OUT | list PACKAGE | extract PACKAGE DIR
#include "data/ZpackReader.h"
#include "data/ZpackWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Returns 2, so that main can end with "return usage()" and a bad command line can be told from a
// run that failed, which exits with 1.
int usage() {
    std::fprintf(stderr,
                 "usage: zpack build [--chunk-size N] [--leave-out NAME]... DIR OUT\n"
                 "                                pack every file under DIR into OUT (but those NAMEs,\n"
                 "                                paths relative to DIR)\n"
                 "       zpack list PACKAGE       show the files of a package\n"
                 "       zpack extract PACKAGE DIR  write the files of a package under DIR\n");
    return 2;
}

// A one-line bar, only for a person watching a terminal; logs and pipes stay clean.
class Progress {
public:
    // The terminal test is made once, here. A total of zero silences both step() and finish(),
    // which also keeps the division in step() from dividing by zero.
    Progress(const char* what, size_t total) : m_what(what), m_total(total), m_tty(isatty(STDOUT_FILENO)) {}
    void step(size_t done) {
        if (!m_tty || m_total == 0)
            return;
        const int width = 40;
        // With 25 of 100 done this gives 25 * 40 / 100 = 10 marks and 30 blanks. The format cuts
        // the marks out of the literal, so a larger width needs a longer literal too. Done must
        // not exceed the total, or the padding goes negative.
        const int filled = static_cast<int>(done * width / m_total);
        std::printf("\r%s [%.*s%*s] %zu/%zu", m_what, filled, "########################################",
                    width - filled, "", done, m_total);
        // The bar ends without a newline, so a line-buffered stdout would hold it back without
        // this flush.
        std::fflush(stdout);
    }
    void finish() {
        if (m_tty && m_total)
            std::printf("\n");
    }

private:
    // Only the pointer is kept, so the text must outlive the object; the callers here pass
    // literals.
    const char* m_what;
    size_t m_total;
    bool m_tty;
};

bool readWhole(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A file that cannot be read counts as different, so a first build goes on to write its package.
bool sameBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> old;
    return readWhole(path, old) && old == bytes;
}

int build(const std::string& dir, const std::string& out, uint32_t chunkSize,
          const std::vector<std::string>& leaveOut) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(dir)) {
        std::fprintf(stderr, "zpack: %s is not a folder\n", dir.c_str());
        return 1;
    }
    std::vector<std::string> links;
    std::vector<std::string> files = zpack::Writer::listTree(dir, &links);
    for (const std::string& link : links)
        std::printf("zpack: skipping %s/%s: a symbolic link is not packed\n", dir.c_str(), link.c_str());
    // Names are compared whole and exactly, so there are no patterns, and a name that matches
    // nothing is ignored without a message.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const std::string& name) {
                                   return std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end();
                               }),
                files.end());
    // A package written inside the folder it packs must not swallow its own previous copy.
    std::error_code ec;
    // Both sides of the comparison are made canonical, so different spellings of one path still
    // match. The weak form accepts a path that does not exist yet, as on a first build.
    const fs::path outPath = fs::weakly_canonical(out, ec);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const std::string& name) {
                                   const fs::path p = fs::weakly_canonical(fs::path(dir) / name, ec);
                                   // The ".tmp" name is the one used for writing below; a leftover
                                   // from an interrupted run must not be packed either.
                                   return p == outPath || p == fs::path(outPath.string() + ".tmp");
                               }),
                files.end());
    zpack::Writer writer(chunkSize);
    // Files unchanged since the last package keep their packed bytes: deflating is the slow part.
    zpack::Reader previous;
    // Having no readable previous package is no error: the build carries on with the reader
    // closed.
    if (!previous.open(out))
        previous.close();
    size_t reused = 0;
    Progress progress("packing", files.size());
    size_t rawBytes = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        std::vector<uint8_t> bytes;
        // Nothing has been written at this point, so giving up here leaves the existing package as
        // it was.
        if (!readWhole(dir + "/" + files[i], bytes)) {
            std::fprintf(stderr, "\nzpack: cannot read %s/%s\n", dir.c_str(), files[i].c_str());
            return 1;
        }
        rawBytes += bytes.size();
        // Each file goes in by one route: add() runs only when addUnchanged() has declined. The
        // file is read in full either way, since both calls need its bytes.
        if (writer.addUnchanged(previous, files[i], bytes)) {
            ++reused;
        } else if (!writer.add(files[i], bytes)) {
            std::fprintf(stderr, "\nzpack: %s\n", writer.error().c_str());
            return 1;
        }
        progress.step(i + 1);
    }
    progress.finish();
    const std::vector<uint8_t> package = writer.build();
    // An unchanged package is left alone so that nothing downstream rebuilds.
    if (!sameBytes(out, package)) {
        // The temporary file sits beside the target, so the rename stays within one folder and
        // replaces the old package in one step. A failed write never leaves a half-written package
        // under the real name.
        const std::string temp = out + ".tmp";
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(package.data()), static_cast<std::streamsize>(package.size()));
        // Closing comes before the test because buffered bytes may fail to reach the disk only
        // now, and close() records that in the stream state.
        f.close();
        // The rename is skipped when the stream has already failed. This overload returns nothing,
        // so the comma makes ec the value tested.
        if (!f || (fs::rename(temp, out, ec), ec)) {
            std::fprintf(stderr, "zpack: cannot write %s\n", out.c_str());
            fs::remove(temp, ec);
            return 1;
        }
    }
    std::printf("zpack: %zu files (%zu unchanged), %zu bytes -> %s (%zu bytes)\n", files.size(), reused,
                rawBytes, out.c_str(), package.size());
    return 0;
}

bool openPackage(zpack::Reader& reader, const std::string& path) {
    if (reader.open(path))
        return true;
    std::fprintf(stderr, "zpack: %s: %s\n", path.c_str(), reader.error().c_str());
    return false;
}

int list(const std::string& path) {
    zpack::Reader reader;
    if (!openPackage(reader, path))
        return 1;
    const auto& entries = reader.entries();
    // Deleted entries are listed too, marked "d", although extract() skips them. names() and
    // entries() share the same index.
    for (size_t i = 0; i < entries.size(); ++i) {
        const zpack::Entry& e = entries[i];
        std::printf("%10u %10u %s%s %s\n", e.unpackedSize, e.packedSize,
                    (e.flags & zpack::kFlagCompressed) ? "z" : "-",
                    (e.flags & zpack::kFlagDeleted) ? "d" : "-", reader.names()[i].c_str());
    }
    return 0;
}

// Names come from the package, so none may climb out of the target folder.
bool safeName(const std::string& name) { return zpack::Writer::storableName(name); }

// True when no folder between `dir` and `target` (nor target itself) is a symbolic link: writing
// through one could land a file anywhere.
bool noLinkOnTheWay(const std::filesystem::path& dir, const std::filesystem::path& relative) {
    namespace fs = std::filesystem;
    // For "a/b/c.png" this tests dir/a, dir/a/b and dir/a/b/c.png. The folder dir itself is not
    // tested, so the user may name a link there. Parts that do not exist yet pass.
    fs::path at = dir;
    for (const fs::path& part : relative) {
        at /= part;
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(at, ec)))
            return false;
    }
    return true;
}

// Streams one entry to `target` piece by piece, checking its content hash when the package is
// marked as ours; the file is removed again when the content turns out damaged. Returns an empty string or
// what went wrong.
std::string extractEntry(const zpack::Reader& reader, size_t index, const std::filesystem::path& target) {
    // The entry is opened before the target, so one that cannot be opened does not truncate a file
    // already on disk.
    std::unique_ptr<zpack::File> file = reader.openEntry(index);
    if (!file)
        return "is damaged (its entry cannot be opened)";
    // O_NOFOLLOW: a link put in place after the check above is refused too.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::string("cannot be written (") + std::strerror(errno) + ")";
    std::vector<uint8_t> piece(file->pieceSize());
    uint64_t hash = 0;
    uint64_t done = 0;
    std::string problem;
    while (done < file->size() && problem.empty()) {
        // The last piece is cut to what remains: 150 bytes in pieces of 64 are read as 64, 64 and
        // 22. A shorter read than asked for therefore means damage, not the end of the content.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(piece.size(), file->size() - done));
        const size_t got = file->read(piece.data(), want);
        if (got != want || file->failed()) {
            problem = "is damaged (its content does not inflate)";
            break;
        }
        hash = zpack::contentHashUpdate(hash, piece.data(), got);
        // write() may take only part of the piece, so the loop resumes at the offset reached. The
        // break leaves just this loop; the non-empty problem then ends the outer one.
        for (size_t off = 0; off < got;) {
            const ssize_t wrote = ::write(fd, piece.data() + off, got - off);
            if (wrote <= 0) {
                problem = std::string("cannot be written (") + std::strerror(errno) + ")";
                break;
            }
            off += static_cast<size_t>(wrote);
        }
        done += got;
    }
    // The hash covers the whole content, so it can be compared only after the last piece, when the
    // file is already on disk. That is why a mismatch has to remove it below.
    if (problem.empty() && file->hashChecked() && hash != file->storedHash())
        problem = "is damaged (its content does not match its check value)";
    // The descriptor is closed on every path from here, but an earlier problem keeps its own
    // message.
    if (::close(fd) != 0 && problem.empty())
        problem = "cannot be written";
    if (!problem.empty())
        ::unlink(target.c_str());
    return problem;
}

// A bad entry does not stop the run: the rest are still written, the bad names are gathered for a
// summary, and the result is 1.
int extract(const std::string& path, const std::string& dir) {
    namespace fs = std::filesystem;
    zpack::Reader reader;
    if (!openPackage(reader, path))
        return 1;
    const auto& entries = reader.entries();
    Progress progress("extracting", entries.size());
    std::vector<std::string> bad;
    for (size_t i = 0; i < entries.size(); ++i) {
        progress.step(i + 1);
        // A deleted entry is not a failure, and a file of that name already in the folder is left
        // alone.
        if (entries[i].flags & zpack::kFlagDeleted)
            continue;
        const std::string& name = reader.names()[i];
        // This has to precede the join below, because joining an absolute name to a path discards
        // dir.
        if (!safeName(name)) {
            std::fprintf(stderr, "\nzpack: refusing to write %s outside %s\n", name.c_str(), dir.c_str());
            bad.push_back(name);
            continue;
        }
        const fs::path target = fs::path(dir) / name;
        // Checked before any folder is made, since create_directories would follow a link and
        // create folders on its far side.
        if (!noLinkOnTheWay(dir, name)) {
            std::fprintf(stderr, "\nzpack: refusing to write %s through a symbolic link\n", name.c_str());
            bad.push_back(name);
            continue;
        }
        std::error_code ec;
        // The error code is not examined: if the folder is missing, opening the target fails and
        // extractEntry() reports it.
        fs::create_directories(target.parent_path(), ec);
        const std::string problem = extractEntry(reader, i, target);
        if (!problem.empty()) {
            std::fprintf(stderr, "\nzpack: %s %s\n", name.c_str(), problem.c_str());
            bad.push_back(name);
        }
    }
    progress.finish();
    if (!bad.empty()) {
        std::fprintf(stderr, "zpack: %zu bad entries:", bad.size());
        for (const std::string& name : bad)
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
    }
    return bad.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "build") == 0) {
        uint32_t chunkSize = zpack::kDefaultChunkSize;
        std::vector<std::string> leaveOut;
        int i = 2;
        // Each option takes a value, hence the step of two and the i + 1 bound. For "build
        // --chunk-size 4096 DIR OUT" argc is 6 and i moves from 2 to 4, leaving exactly the two
        // paths required below.
        for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
            if (std::strcmp(argv[i], "--chunk-size") == 0)
                chunkSize = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
            else if (std::strcmp(argv[i], "--leave-out") == 0)
                leaveOut.push_back(argv[i + 1]);
            else
                return usage();
        }
        if (argc - i != 2)
            return usage();
        return build(argv[i], argv[i + 1], chunkSize, leaveOut);
    }
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return list(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "extract") == 0)
        return extract(argv[2], argv[3]);
    return usage();
}
