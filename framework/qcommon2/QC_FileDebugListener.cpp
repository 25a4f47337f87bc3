/*
 * Writes time-stamped debug lines to a text file. The constructor resolves the name, opens the
 * file and writes the header; a null myFile afterwards marks a listener that ignores its calls.
 */
#include "QC_FileDebugListener.h"

#include <cstring>
#include <ctime>
#include <unistd.h>

namespace
{
	// The first 19 characters of the C library's time text
	// ("Www Mmm dd hh:mm:ss") for aTime, in local time or UTC.
	void PrivTimeText(const std::tm& aTime, char (&aTextOut)[32])
	{
		// asctime_r needs at least 26 bytes. Its text goes on with the year and a line feed, which
		// the 19-character precision cuts off.
		char full[32];
		if (!asctime_r(&aTime, full))
			full[0] = 0;
		std::snprintf(aTextOut, sizeof(aTextOut), "%.19s", full);
	}
}

QC_FileDebugListener::QC_FileDebugListener(const char* aFileName)
	: myFile(nullptr)
	, myFlushEachLineFlag(true)
	, myFileName()
{
	char path[QF_Path::MAX_DISK_PATH];
	if (!aFileName || !aFileName[0] || !QF_Path::Resolve(aFileName, path, sizeof(path)))
		return;
	myFile = std::fopen(path, "wb");
	if (!myFile)
		return;
	std::snprintf(myFileName, sizeof(myFileName), "%s", path);
	std::time_t now = std::time(nullptr);
	std::tm local = {};
	std::tm utc = {};
	localtime_r(&now, &local);
	gmtime_r(&now, &utc);
	char localText[32];
	char utcText[32];
	PrivTimeText(local, localText);
	PrivTimeText(utc, utcText);
	std::fprintf(myFile, "# Debugfile %s\r\n# Created at localtime %s (%s UTC)\r\n# Comment: \r\n", myFileName, localText, utcText);
	std::fflush(myFile);
}

QC_FileDebugListener::~QC_FileDebugListener()
{
	Close();
}

void QC_FileDebugListener::DebugMessage(const char* aText)
{
	if (!myFile || !aText)
		return;
	timespec now = {};
	clock_gettime(CLOCK_REALTIME, &now);
	std::tm local = {};
	localtime_r(&now.tv_sec, &local);
	char timeText[32];
	PrivTimeText(local, timeText);
	// tv_nsec stays below 1000000000, so the quotient is 0 to 999: 45678901 ns gives 45, printed
	// as 045.
	u16 milliseconds = u16(now.tv_nsec / 1000000);

	// Holds the stream's lock over prefix, text and flush, so lines of two threads cannot mix.
	flockfile(myFile);
	std::fprintf(myFile, "[%s.%.3hu] ", timeText, milliseconds);
	WriteLine(myFile, aText);
	if (myFlushEachLineFlag)
		std::fflush(myFile);
	funlockfile(myFile);
}

void QC_FileDebugListener::Close()
{
	if (myFile)
		std::fclose(myFile);
	// The null lets the destructor call Close again without closing the stream twice.
	myFile = nullptr;
	myFileName[0] = 0;
}

void QC_FileDebugListener::Flush()
{
	Commit(myFile);
}

void QC_FileDebugListener::WriteLine(std::FILE* aFile, const char* aText)
{
	if (!aFile)
		return;
	const char* at = aText ? aText : "";
	// "a\nb" is written as "a\r\nb\r\n"; a text that ends in a line feed gets an extra empty line.
	while (const char* lineEnd = std::strchr(at, '\n'))
	{
		std::fwrite(at, 1, std::size_t(lineEnd - at), aFile);
		std::fwrite("\r\n", 1, 2, aFile);
		at = lineEnd + 1;
	}
	std::fputs(at, aFile);
	std::fwrite("\r\n", 1, 2, aFile);
}

void QC_FileDebugListener::Commit(std::FILE* aFile)
{
	if (!aFile)
		return;
	// The flush must come first: fsync does not see bytes still in the stream's buffer.
	std::fflush(aFile);
	fsync(fileno(aFile));
}
