// QVH_PartialFile: a download on its way to the disk. The body is written
// under "<name>.part" (its folder made when missing), refused beyond a byte
// limit, and becomes "<name>" only by Commit, so that a cut, oversized or
// refused download never leaves a file that looks complete; a picture is
// committed only once it decodes. Discard (and
// the destructor) closes and removes the partial file. Main thread only.
#pragma once

#include "QC_Types.h"

#include <cstdio>
#include <string>

class QC_IImageLoader;

class QVH_PartialFile
{
public:
	static constexpr const char* SUFFIX = ".part";

	explicit QVH_PartialFile(s64 aMaxBytes)
		: myMaxBytes(aMaxBytes)
	{
	}
	~QVH_PartialFile() { Discard(); }
	QVH_PartialFile(const QVH_PartialFile&) = delete;
	QVH_PartialFile& operator=(const QVH_PartialFile&) = delete;

	// Creates (or empties) the partial file of aName; false when it cannot.
	bool Open(const std::string& aName);
	bool IsOpen() const { return myFile != nullptr; }
	// A piece of the body; false (logged) when the whole body, as announced
	// (aTotalLength, -1 unknown) or as received, goes beyond the limit, or
	// when the write fails.
	bool Append(const void* aData, s32 aByteCount, s64 aTotalLength);
	// Closes the file; false when its content did not reach the disk.
	bool Close();
	const std::string& GetPartName() const { return myPartName; }
	// Renames the closed partial file to its name; false (logged) when it
	// cannot, the partial file then removed.
	bool Commit();
	// Closes the file, has aReader decode it (a null reader decodes
	// nothing) and commits it; false (logged) when a step fails, the
	// partial file then removed.
	bool CommitPicture(QC_IImageLoader* aReader);
	// Closes and removes the partial file, when there is one.
	void Discard();

private:
	s64 myMaxBytes;
	std::string myName;
	std::string myPartName;
	FILE* myFile = nullptr;
	s64 myReceivedBytes = 0;
};
