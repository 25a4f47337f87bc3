// The XML error log: a file beside the debug log that takes every error
// report as one element, and is well-formed after each. The program as built
// opens none; the logger writes to it while one is open.
//
//   <e started="Www Mmm dd hh:mm:ss yyyy">        (C library time text)
//   <error desc="message">
//   	<codeline>position prefix
//   	</codeline>
//   	<lastfiles>  two <file> elements: the last Ice file, the last file
//   	<ice>        four <member> elements: the recently read members, latest first
//   	<openfiles>  empty
//   </error>
//   ...
//   </e>
//
// Each element is opened with "\n\t<name>" and closed with "\n\t</name>"; a
// report first steps back over the closing "</e>" and writes it again at
// its end. Lines end with CR LF. Every text is escaped (& < > " '). Any
// thread may call; reports are written one at a time.
#pragma once

#include "QC_Types.h"

namespace QC_XmlErrorLog
{
	constexpr u32 MEMBER_COUNT = 4;

	// Creates (replaces) the file with the empty root. False when it cannot
	// be created; an open log is closed first.
	[[nodiscard]] bool Open(const char* aFileName);
	void Close();
	bool IsOpen();

	// Adds one error. aMembers holds MEMBER_COUNT names, latest first.
	void Report(const char* aMessage, const char* aPrefix, const char* aIceFileLine, const char* aFileLine,
		const char* const* aMembers);
}
