#include "PLCO_SettingsFile.h"

#include "QC_Ascii.h"
#include "QC_StringUtil.h"

#include <cfloat>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

PLCO_SettingsFile::PLCO_SettingsFile()
	: myFailedFlag(false)
	, myTokenCount(0)
{
	myLine[0] = 0;
	mySplit[0] = 0;
}

PLCO_SettingsFile::~PLCO_SettingsFile()
{
	// A file that was never closed is not written: half a settings file is
	// worse than the old one.
	if (myFile.IsOpen())
		myFile.Discard();
}

bool PLCO_SettingsFile::OpenForWriting(const char* aPath)
{
	myFailedFlag = false;
	if (!aPath || !aPath[0])
	{
		QC_ERROR("No settings file name");
		return false;
	}
	if (!QF_File::CreateFolderOf(aPath))
	{
		QC_ERROR("Cannot create the folder of '%s'", aPath);
		return false;
	}
	if (!myFile.Open(aPath, QF_File::MODE_WRITE | QF_File::MODE_REPLACE))
	{
		QC_ERROR("Cannot open '%s' for writing", aPath);
		return false;
	}
	return true;
}

bool PLCO_SettingsFile::WriteLine(const char* aFormat, ...)
{
	// Room for the longest line ReadLine hands out, and the line end.
	char line[LINE_CAPACITY + 2];
	va_list args;
	va_start(args, aFormat);
	s32 length = QC_VFormat(line, LINE_CAPACITY, aFormat, args);
	va_end(args);
	if (length < 0 || u32(length) > LINE_CAPACITY - 1)
	{
		QC_ERROR("A line of '%s' does not fit %u bytes", myFile.GetName(), LINE_CAPACITY - 1);
		myFailedFlag = true;
		return false;
	}
	line[length] = '\r';
	line[length + 1] = '\n';
	return WriteBytes(line, u32(length) + 2);
}

bool PLCO_SettingsFile::WriteBytes(const void* aBytes, u32 aCount)
{
	if (aCount == 0)
		return true;
	if (!myFile.Write(aBytes, aCount))
	{
		QC_ERROR("Writing '%s' failed", myFile.GetName());
		myFailedFlag = true;
		return false;
	}
	return true;
}

bool PLCO_SettingsFile::Close()
{
	if (!myFile.IsOpen())
		return false;
	if (myFailedFlag)
	{
		QC_ERROR("'%s' is left as it was after a failed write", myFile.GetName());
		myFile.Discard();
		return false;
	}
	if (!myFile.Close())
	{
		QC_ERROR("Could not write '%s'", myFile.GetName());
		return false;
	}
	return true;
}

bool PLCO_SettingsFile::OpenForReading(const char* aPath)
{
	myTokenCount = 0;
	myLine[0] = 0;
	if (!aPath || !aPath[0])
		return false;
	return myFile.Open(aPath, QF_File::MODE_READ);
}

bool PLCO_SettingsFile::ReadLine()
{
	myTokenCount = 0;
	if (!myFile.ReadLineRaw(myLine, LINE_CAPACITY))
	{
		myLine[0] = 0;
		return false;
	}
	std::memcpy(mySplit, myLine, LINE_CAPACITY);
	char* cursor = mySplit;
	while (*cursor && myTokenCount < MAX_TOKENS)
	{
		while (QC_IsWhiteSpace(*cursor))
			++cursor;
		if (!*cursor)
			break;
		myTokens[myTokenCount++] = cursor;
		while (*cursor && !QC_IsWhiteSpace(*cursor))
			++cursor;
		if (*cursor)
			*cursor++ = 0;
	}
	return true;
}

s32 PLCO_SettingsFile::ParseInt(const char* aText)
{
	if (!aText)
		return 0;
	// strtoll saturates instead of overflowing; the cast through u32 keeps
	// the low 32 bits, so "4294967295" reads back as the u32 it was.
	long long value = std::strtoll(aText, nullptr, 10);
	return s32(u32(static_cast<unsigned long long>(value)));
}

f32 PLCO_SettingsFile::ParseFloat(const char* aText)
{
	if (!aText)
		return 0.0f;
	f64 value = QC_ParseDouble(aText);
	// A value beyond the float range is kept at its largest finite value.
	if (value > FLT_MAX)
		return FLT_MAX;
	if (value < -FLT_MAX)
		return -FLT_MAX;
	return f32(value);
}
