// libFuzzer target: any bytes as a ".sdf" archive. Mounts them, walks the
// folders of the directory, reads every entry whole (split textures window
// by window) and looks paths up by name. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "QF_File.h"
#include "QF_FileList.h"
#include "QF_PackedFile.h"

#include "FuzzFiles.h"

#include <string>

namespace
{
	void ReadEntry(QF_PackedFile* anArchive, const std::string& aPath)
	{
		QF_File file;
		if (!file.OpenInArchive(anArchive, aPath.c_str(), QF_File::MODE_READ))
			return;
		u8 buffer[4096];
		u32 left = file.GetSize();
		for (s32 reads = 0; left > 0 && reads < 256; ++reads)
		{
			u32 count = left < sizeof(buffer) ? left : u32(sizeof(buffer));
			if (!file.Read(buffer, count))
				break;
			left -= count;
		}
		// Back to the start: a split texture unpacks its windows again.
		if (file.Seek(0, 0))
			(void)file.Read(buffer, 1);
	}

	void Walk(QF_PackedFile* anArchive, const std::string& aFolder, s32 aDepth, s32& anEntriesLeft)
	{
		QF_FileList* list = nullptr;
		if (!QF_PackedFile::ListFolder(anArchive, aFolder.c_str(), &list))
			return;
		for (QF_FileList* node = list; node && anEntriesLeft > 0; node = node->myNext)
		{
			--anEntriesLeft;
			std::string path = aFolder.empty() ? node->myName : aFolder + "/" + node->myName;
			if (!node->myFolderFlag)
				ReadEntry(anArchive, path);
			else if (aDepth < 8)
				Walk(anArchive, path, aDepth + 1, anEntriesLeft);
		}
		QF_FileList::Clear(&list);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.sdf";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;

	QF_PackedFile* archive = QF_PackedFile::Mount(input.c_str(), false);
	if (archive)
	{
		s32 entriesLeft = 256;
		Walk(archive, "", 0, entriesLeft);
		QF_PackedFile::Entry entry;
		(void)QF_PackedFile::FindFile("data/missing.ice", false, &entry);
		QF_FileList* folders = nullptr;
		QF_PackedFile::ListFolders(&folders, "", false);
		QF_FileList::Clear(&folders);
	}
	QF_PackedFile::Unmount(nullptr);
	return 0;
}
