// sdftool: lists the entries of an ".sdf" archive and extracts any of them
// byte for byte, through the engine's own archive reader.
//
//   sdftool list [--scrambled] ARCHIVE
//       one line per entry, tab-separated: packing, size, packed size,
//       time stamp (UTC), path
//   sdftool extract [--scrambled] ARCHIVE ENTRY OUTPUT
//       writes the entry's bytes to OUTPUT ("-": the standard output)
//
// --scrambled reads an archive whose entries are scrambled with the fixed
// key. Exit status: 0 done, 1 the archive or the entry could not be read,
// 2 wrong usage.
#include "QC_Types.h"
#include "QF_File.h"
#include "QF_PackedFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	enum : int
	{
		EXIT_DONE = 0,
		EXIT_FAILED = 1,
		EXIT_USAGE = 2,
	};

	int Usage()
	{
		std::fputs("usage: sdftool list [--scrambled] ARCHIVE\n"
				   "       sdftool extract [--scrambled] ARCHIVE ENTRY OUTPUT\n",
			stderr);
		return EXIT_USAGE;
	}

	const char* PackingName(u32 aCompression)
	{
		switch (aCompression)
		{
		case QF_PackedFile::COMPRESSION_STORED:
			return "stored";
		case QF_PackedFile::COMPRESSION_ZLIB:
			return "zlib";
		case QF_PackedFile::COMPRESSION_LZMA:
			return "lzma";
		default:
			return "split";
		}
	}

	// The file layer's stamp counts seconds on months of 31 days from 2000.
	std::string StampText(u32 aStamp)
	{
		u32 seconds = aStamp % 60;
		u32 minutes = aStamp / 60 % 60;
		u32 hours = aStamp / 3600 % 24;
		u32 days = aStamp / 86400;
		char text[32];
		std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", 2000 + days / 372, days / 31 % 12 + 1,
			days % 31 + 1, hours, minutes, seconds);
		return text;
	}

	QF_PackedFile* MountArchive(const char* aArchive, bool aScrambledFlag)
	{
		QF_PackedFile* archive = QF_PackedFile::Mount(aArchive, false);
		if (!archive)
		{
			std::fprintf(stderr, "sdftool: cannot read the archive '%s': it is missing or damaged\n", aArchive);
			return nullptr;
		}
		if (aScrambledFlag)
			QF_PackedFile::MarkScrambled(aArchive);
		return archive;
	}

	int List(const char* aArchive, bool aScrambledFlag)
	{
		QF_PackedFile* archive = MountArchive(aArchive, aScrambledFlag);
		if (!archive)
			return EXIT_FAILED;
		for (u32 i = 0; i < archive->GetEntryCount(); ++i)
		{
			QF_PackedFile::Entry entry;
			if (!archive->GetEntry(i, entry))
				return EXIT_FAILED;
			std::string path = entry.myFolderPath[0] ? std::string(entry.myFolderPath) + "/" + entry.myName : entry.myName;
			std::printf("%s\t%u\t%u\t%s\t%s\n", PackingName(entry.myCompression), entry.mySize, entry.myPackedSize,
				StampText(entry.myTimeStamp).c_str(), path.c_str());
		}
		return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_FAILED;
	}

	int Extract(const char* aArchive, bool aScrambledFlag, const char* aEntry, const char* aOutput)
	{
		QF_PackedFile* archive = MountArchive(aArchive, aScrambledFlag);
		if (!archive)
			return EXIT_FAILED;
		QF_File entry;
		if (!entry.OpenInArchive(archive, aEntry, QF_File::MODE_READ))
		{
			std::fprintf(stderr, "sdftool: the archive '%s' has no readable entry '%s'\n", aArchive, aEntry);
			return EXIT_FAILED;
		}
		// Read in pieces, so that split textures unpack window by window.
		std::vector<char> bytes(entry.GetSize());
		u32 done = 0;
		while (done < entry.GetSize())
		{
			u32 piece = entry.GetSize() - done < 65536 ? entry.GetSize() - done : 65536;
			if (!entry.Read(bytes.data() + done, piece))
			{
				std::fprintf(stderr, "sdftool: the entry '%s' of '%s' could not be read at byte %u\n", aEntry, aArchive, done);
				return EXIT_FAILED;
			}
			done += piece;
		}

		if (!std::strcmp(aOutput, "-"))
		{
			bool writtenFlag = (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) && std::fflush(stdout) == 0;
			return writtenFlag ? EXIT_DONE : EXIT_FAILED;
		}
		QF_File output;
		if (!output.Open(aOutput, QF_File::MODE_WRITE | QF_File::MODE_REPLACE) || !output.Write(bytes.data(), u32(bytes.size())) || !output.Close())
		{
			std::fprintf(stderr, "sdftool: could not write '%s'\n", aOutput);
			return EXIT_FAILED;
		}
		return EXIT_DONE;
	}
}

int main(int aCount, char** aArguments)
{
	std::vector<const char*> arguments;
	bool scrambledFlag = false;
	for (int i = 1; i < aCount; ++i)
	{
		if (!std::strcmp(aArguments[i], "--scrambled"))
			scrambledFlag = true;
		else
			arguments.push_back(aArguments[i]);
	}
	if (arguments.size() == 2 && !std::strcmp(arguments[0], "list"))
		return List(arguments[1], scrambledFlag);
	if (arguments.size() == 4 && !std::strcmp(arguments[0], "extract"))
		return Extract(arguments[1], scrambledFlag, arguments[2], arguments[3]);
	return Usage();
}
