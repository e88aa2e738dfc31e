// The editor's file routines: names split and re-extended, binary files opened, created
// and replaced, and whole files read and written.
//
// Error numbers are the host's errno values, taken by name (EEXIST, EINVAL, ENOENT, ENOMEM,
// ENOSYS); the one code DOS had that the host lacks, "no file type for this extension",
// is `no_file_type`.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "dosfile/replace.h"

namespace kwsp {

// No bitmap file type is registered for a name's extension.
inline constexpr int no_file_type = EMEDIUMTYPE;

// Why a picture of another program's making is refused, and that a type can be read but
// not written. These are codes no file operation returns, so a system failure is never
// taken for one of them.
inline constexpr int picture_empty = ENODATA;               // the file holds no byte
inline constexpr int picture_damaged = EBADMSG;             // its header does not fit its size
inline constexpr int picture_unsupported = EPROTONOSUPPORT;  // compressed or laid out unreadably
inline constexpr int picture_more_colours = EDOM;           // more than 256 colours
inline constexpr int no_writer = ENOTSUP;                   // the type has no writer
inline constexpr int picture_too_large = E2BIG;             // more pixels than KWSP loads
// A map or tile set shorter than its own sizes say: told as a damaged picture is.
inline constexpr int file_damaged = picture_damaged;

// The one permission to replace an existing file; set only inside a save loop.
extern bool overwrite_ok;

// The final path component without its extension, and the extension (the text after the
// last dot of the final component, "" when there is none).
std::string base_name(const std::string& path);
std::string extension(const std::string& path);
// The final path component, extension included.
std::string file_name(const std::string& path);

// The path with its extension replaced by (or given) `ext`; an extension that differs
// from `ext` only in case is kept.
std::string force_extension(const std::string& path, const std::string& ext);

// Opens for reading and writing, creating the file: an existing file is refused with
// EEXIST unless overwrite_ok is set, when it is truncated.
FILE* create_binary(const std::string& path);
// Opens for reading.
FILE* open_binary(const std::string& path);
// Opens a plain file for reading and tells its size; nullptr with errno set (EISDIR for a
// directory, EINVAL for anything else that is not a plain file).
FILE* open_regular(const std::string& path, std::uint64_t& size);

// The largest file read_whole takes in; a larger one is refused with ENOMEM.
inline constexpr std::size_t read_whole_limit = 4u << 20;

// The whole file with one zero byte after it; nothing with errno set on failure.
std::optional<std::vector<char>> read_whole(const std::string& path);

// Writes a file: a new name is created exclusively (and removed again when the write
// fails); an existing file is refused with EEXIST unless overwrite_ok is set, when it is
// replaced through a new file beside it, so that a failed write leaves it as it was.
// Existence is told by the name, whether or not the file may be read. 0 or the error
// number (also left in errno).
int store_file(const std::string& path, const dosfile::contentwriter& write);
int store_file(const std::string& path, const std::uint8_t* bytes, std::size_t length);

// Whether a new file may be made in the path's directory.
bool directory_writable(const std::string& path);
// The path's directory as a user would name it ("." for a bare name).
std::string directory_of(const std::string& path);
int write_whole(const std::string& path, const char* buffer, std::size_t length);

}  // namespace kwsp
