/*
 * Keeps one open file a complete XML document at all times by writing each report over the closing
 * root tag and then putting the tag back. Open, Close and Report hold the same mutex while they
 * use the shared file pointer; the Priv writers take no lock and need a caller that holds it with
 * a file open. IsOpen reads an atomic flag instead, so it does not wait for a report in progress.
 */
#include "QC_XmlErrorLog.h"

#include "QT_Mutex.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace
{
	const char* const CLOSING_TAG = "</e>";
	// Must equal the length of CLOSING_TAG: Report steps back this far from the end to overwrite
	// the tag.
	constexpr long CLOSING_TAG_LENGTH = 4;

	std::FILE* ourFile = nullptr;
	constinit std::atomic<bool> ourOpenFlag{false};

	QT_Mutex& PrivLock()
	{
		static QT_Mutex ourMutex;
		return ourMutex;
	}

	void PrivWriteEscaped(const char* aText)
	{
		for (const char* at = aText ? aText : ""; *at; ++at)
		{
			switch (*at)
			{
			case '&': std::fputs("&amp;", ourFile); break;
			case '<': std::fputs("&lt;", ourFile); break;
			case '>': std::fputs("&gt;", ourFile); break;
			case '"': std::fputs("&quot;", ourFile); break;
			case '\'': std::fputs("&apos;", ourFile); break;
			case '\n': std::fputs("\r\n", ourFile); break;
			default: std::fputc(*at, ourFile); break;
			}
		}
	}

	void PrivOpenElement(const char* aName)
	{
		std::fprintf(ourFile, "\r\n\t<%s>", aName);
	}

	void PrivCloseElement(const char* aName)
	{
		std::fprintf(ourFile, "\r\n\t</%s>", aName);
	}

	void PrivTextElement(const char* aName, const char* aText)
	{
		PrivOpenElement(aName);
		PrivWriteEscaped(aText);
		PrivCloseElement(aName);
	}

	void PrivClose()
	{
		if (ourFile)
			std::fclose(ourFile);
		ourFile = nullptr;
		ourOpenFlag.store(false);
	}
}

bool QC_XmlErrorLog::Open(const char* aFileName)
{
	QT_MutexLock lock(PrivLock());
	PrivClose();
	if (!aFileName)
		return false;
	ourFile = std::fopen(aFileName, "w+b");
	if (!ourFile)
		return false;
	std::time_t now = std::time(nullptr);
	char timeText[32] = "";
	ctime_r(&now, timeText);
	// ctime_r gives 24 characters and a line feed; the cut keeps the line feed out of the
	// attribute.
	timeText[24] = 0;
	std::fputs("<e started=\"", ourFile);
	PrivWriteEscaped(timeText);
	std::fprintf(ourFile, "\">\r\n%s", CLOSING_TAG);
	if (std::fflush(ourFile) != 0)
	{
		PrivClose();
		return false;
	}
	ourOpenFlag.store(true);
	return true;
}

void QC_XmlErrorLog::Close()
{
	QT_MutexLock lock(PrivLock());
	PrivClose();
}

bool QC_XmlErrorLog::IsOpen()
{
	return ourOpenFlag.load();
}

void QC_XmlErrorLog::Report(const char* aMessage, const char* aPrefix, const char* aIceFileLine, const char* aFileLine,
	const char* const* aMembers)
{
	QT_MutexLock lock(PrivLock());
	// The new element starts on the '<' of the old closing tag, so the root stays open until the
	// tag is rewritten.
	if (!ourFile || std::fseek(ourFile, -CLOSING_TAG_LENGTH, SEEK_END) != 0)
		return;
	std::fputs("\r\n<error desc=\"", ourFile);
	PrivWriteEscaped(aMessage);
	std::fputs("\">", ourFile);
	PrivTextElement("codeline", aPrefix);
	PrivOpenElement("lastfiles");
	PrivTextElement("file", aIceFileLine);
	PrivTextElement("file", aFileLine);
	PrivCloseElement("lastfiles");
	PrivOpenElement("ice");
	for (u32 i = 0; i < MEMBER_COUNT; ++i)
		PrivTextElement("member", aMembers ? aMembers[i] : "");
	PrivCloseElement("ice");
	PrivOpenElement("openfiles");
	PrivCloseElement("openfiles");
	std::fprintf(ourFile, "\r\n</error>\r\n%s", CLOSING_TAG);
	std::fflush(ourFile);
	// fflush hands the bytes to the system and fsync waits for the disk, so the report outlives a
	// crash that follows it. The order matters.
	fsync(fileno(ourFile));
}
