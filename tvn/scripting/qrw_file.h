// The interpreter's port onto the engine: its memory, its script files and
// its console.
//
// Memory: qrw_installallocator hands the interpreter's raw, general and
// object allocators to the engine allocator (QC_Malloc) before the
// interpreter starts. Every block carries a 16-byte header in front of the
// caller's bytes, so the caller's bytes keep the engine's 16-byte alignment:
//
//   offset  type  size  meaning
//   0       u64   8     requested size (the larger one after a realloc that
//                       would have shrunk the block)
//   8       u32   4     guard word 0xDEAFBABE (written, never checked)
//   12      u32   4     reserved, 0
//
// The totals (bytes in use including headers, blocks in use, blocks ever
// allocated) are 64-bit and process-wide; they start at 0 and are never
// reset. Any thread may allocate: the raw allocator is called without the
// interpreter's lock, so the totals are atomic.
//
// Files: scripts and packages are found through the engine's file layer
// (QF_File: priority archives, the disk, the other archives), names
// case-insensitively and with '/' or '\'. A meta-path finder of our own,
// installed by qrw_installimporter, imports modules from the folders of the
// search path (qrw_setsearchpath); the interpreter's own standard library is
// imported as usual. No compiled file is read or written: every script is
// compiled from its source.
//
// Console: until a script module takes them over, the interpreter's
// sys.stdout and sys.stderr are the port's console streams, whose write()
// sends each piece of text into the engine log, framed (qrw_logscripttext);
// sys.stdin reads nothing.
//
// Threads: apart from the allocator, main thread only, with the
// interpreter's lock held where an interpreter object is involved.
#pragma once

#include "QC_Types.h"

#include <cstddef>

struct _object;
typedef struct _object PyObject;

// Allocator.
struct qrw_totals
{
	u64 myBytes; // requested sizes plus 16 per block in use
	u64 myBlocks; // blocks in use
	u64 myEver; // blocks ever allocated
};
qrw_totals qrw_gettotals();
// Null when the system refuses the memory or aSize + 16 overflows (the
// interpreter raises MemoryError); a request of 0 bytes gives a valid block.
void* qrw_malloc(std::size_t aSize);
// Zero-filled; null when the product overflows.
void* qrw_calloc(std::size_t aCount, std::size_t anElementSize);
// A null block allocates. A block already at least aSize long is returned
// unchanged (blocks never shrink); otherwise a new block gets the old bytes
// and the old one is freed.
void* qrw_realloc(void* aBlock, std::size_t aSize);
// Null does nothing.
void qrw_free(void* aBlock);
// Installs the allocators above for the raw, general and object domains.
// Call before the interpreter is first initialised; later calls do nothing.
void qrw_installallocator();

// Files.
// True when the file layer finds a file of that name ('\' read as '/', a
// leading "./" dropped); a folder is no file.
bool qrw_exists(const char* aName);
// True when the folder holds "__init__.py".
bool qrw_ispackage(const char* aFolder);
// The script hosts' test before they start the interpreter on a script: the
// name as it is, else the name as a package folder.
bool qrw_moduleexists(const char* aName);
// The search path from a program path (everything before its last '/' or
// '\', lower-cased) and a prefix (may be null): "<prefix>python;./python;
// <folder>", or "./python;<folder>" without a prefix.
void qrw_setsearchpath(const char* aProgramPath, const char* aPrefix);
// The current search path, entries separated by ';' (empty before the first
// qrw_setsearchpath).
const char* qrw_getsearchpath();

// Console.
// One piece of text a script printed, as three log lines: a separator, the
// text, a separator.
void qrw_logscripttext(const char* aText);

// Installs the finder and the console streams into the running interpreter.
// False, with the interpreter's error pending, when that fails.
[[nodiscard]] bool qrw_installimporter();
