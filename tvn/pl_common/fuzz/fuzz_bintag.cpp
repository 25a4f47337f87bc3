// libFuzzer target: any bytes as a bin-tag file. Loads them (whole and with a
// byte limit), walks and searches the chunks, cuts groups out, reads every
// typed value, nests the result into another object and saves and reloads it.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_BinTagFile.h"

#include "FuzzFiles.h"

#include <string>

namespace
{
	const char* const ourTags[] = {"DemoFile", "DemoHeader", "StreamType", "Event", "TotalTime", "MapFile", "myVersion", "Blob", ""};

	void ReadEverything(PLCO_BinTagFile& aFile)
	{
		u8 buffer[64];
		for (const char* tag : ourTags)
		{
			aFile.SetCursor(0);
			(void)aFile.ReadInt(tag);
			(void)aFile.ReadUInt(tag);
			(void)aFile.ReadFloat(tag);
			(void)aFile.ReadBool(tag);
			(void)aFile.ReadString(tag);
			(void)aFile.ReadWideString(tag, u"");
			(void)aFile.ReadData(tag, buffer, sizeof(buffer));
		}
		(void)aFile.GetRootType();
		(void)aFile.GetRootInt();
		(void)aFile.GetRootFloat();
		(void)aFile.ReadRootData(buffer);
		(void)aFile.GetRootDataSize();
		aFile.SetCursor(0);
		while (aFile.NextChunk())
		{
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.bintag";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;

	PLCO_BinTagFile file(input.c_str());
	s32 limit = aSize > 0 ? s32(aData[0]) * 64 : -1;
	(void)file.Load(-1, limit);
	ReadEverything(file);
	bool loadedFlag = file.Load();
	ReadEverything(file);

	file.SetCursor(0);
	PLCO_BinTagFile group;
	PLCO_BinTagFile inner;
	PLCO_BinTagFile copy((FuzzFolder() + "/copy.bintag").c_str());
	for (int i = 0; i < 64 && file.GetChunkForTag(ourTags[i % 4 + 2], group); ++i)
	{
		ReadEverything(group);
		group.SetCursor(0);
		for (int j = 0; j < 64 && group.GetChunkForTag("Event", inner); ++j)
			ReadEverything(inner);
		(void)PLCO_BinTagFile::CopyChunkTo(group, copy);
	}
	(void)PLCO_BinTagFile::CopyChunkTo(file, copy);
	// Whatever was cut out of a sound file and saved loads again whole.
	if (copy.Save() && loadedFlag)
	{
		PLCO_BinTagFile again((FuzzFolder() + "/copy.bintag").c_str());
		if (!again.Load() || again.GetEndOffset() != copy.GetEndOffset())
			std::abort();
	}
	return 0;
}
