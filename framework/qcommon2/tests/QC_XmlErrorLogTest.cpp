/*
 * Checks the text of the XML error log, first by calling it directly and then through the logger's
 * error path. The direct test compares exact text with only the start time replaced, while the
 * second uses a pattern because the line number in the report can change. The log is reached
 * through static calls and is shared, so each test closes it before it ends.
 */
#include "QC_XmlErrorLog.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{
	// The file's text with the start time (24 characters) replaced by "T".
	std::string ReadWithoutTime(const std::string& aPath)
	{
		std::string text = TestTempFolder::Read(aPath);
		const std::string start = "<e started=\"";
		// A text that starts differently or is too short comes back unchanged, so the failing
		// comparison shows what was really written.
		if (text.rfind(start, 0) == 0 && text.size() >= start.size() + 24)
			text.replace(start.size(), 24, "T");
		return text;
	}
}

TEST(QC_XmlErrorLog, EveryReportKeepsTheFileWellFormedWithEscapedTexts)
{
	TestTempFolder folder;
	std::string path = folder.File("errors.xml");
	ASSERT_TRUE(QC_XmlErrorLog::Open(path.c_str()));
	// Read while the log is still open: the closing tag must be in place before the first report.
	// The time pattern adds up to the 24 characters that ReadWithoutTime replaces:
	// 3+1+3+1+2+1+8+1+4.
	std::string created = TestTempFolder::Read(path);
	EXPECT_TRUE(std::regex_match(created, std::regex("<e started=\"[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}\">\r\n</e>")))
		<< created;

	const char* members[] = {"myLatest", "my<Older>", "", "myOldest"};
	QC_XmlErrorLog::Report("Value \"x\" & 'y' < 3 > 2", "unit.cpp(7): Load(): Error ", "Last opened Ice File: a&b.ice",
		"Last opened file: c.txt", members);
	// The second report must take the place of the closing tag left by the first. The checks below
	// show this by comparing all text ahead of it and by finding the closing tag at the end again.
	QC_XmlErrorLog::Report("second", "p", "i", "f", members);
	QC_XmlErrorLog::Close();
	EXPECT_FALSE(QC_XmlErrorLog::IsOpen());

	const std::string report1 = "\r\n<error desc=\"Value &quot;x&quot; &amp; &apos;y&apos; &lt; 3 &gt; 2\">"
								"\r\n\t<codeline>unit.cpp(7): Load(): Error \r\n\t</codeline>"
								"\r\n\t<lastfiles>"
								"\r\n\t<file>Last opened Ice File: a&amp;b.ice\r\n\t</file>"
								"\r\n\t<file>Last opened file: c.txt\r\n\t</file>"
								"\r\n\t</lastfiles>"
								"\r\n\t<ice>"
								"\r\n\t<member>myLatest\r\n\t</member>"
								"\r\n\t<member>my&lt;Older&gt;\r\n\t</member>"
								"\r\n\t<member>\r\n\t</member>"
								"\r\n\t<member>myOldest\r\n\t</member>"
								"\r\n\t</ice>"
								"\r\n\t<openfiles>\r\n\t</openfiles>"
								"\r\n</error>\r\n";
	std::string text = ReadWithoutTime(path);
	EXPECT_EQ(text.substr(0, text.find("\r\n<error desc=\"second\">")), "<e started=\"T\">\r\n" + report1) << text;
	const std::string end = "\r\n\t</openfiles>\r\n</error>\r\n</e>";
	EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
}

TEST(QC_XmlErrorLog, TheLoggerReportsErrorsWithTheirContextWhileOneIsOpen)
{
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_Debug::Init(nullptr));
	TestTempFolder folder;
	std::string path = folder.File("errors.xml");
	QC_ERROR("before the log is open");
	ASSERT_TRUE(QC_XmlErrorLog::Open(path.c_str()));
	QC_Debug::NoteIceFileOpened("units.ice");
	QC_Debug::NoteFileOpened("maps/one.map", false, 10);
	// Five members are noted, but a report keeps the latest four, newest first, so the pattern
	// below runs from myE to myB and leaves no place for myA.
	for (const char* member : {"myA", "myB", "myC", "myD", "myE"})
		QC_Debug::NoteIceMemberRead(member);
	QC_ERROR("Missing <%s>", "myF");
	QC_XmlErrorLog::Close();
	QC_ERROR("after the log is closed");
	QC_Debug::Shutdown();

	std::string text = TestTempFolder::Read(path);
	EXPECT_EQ(text.find("before"), std::string::npos);
	EXPECT_EQ(text.find("after"), std::string::npos);
	// The source name is written in lower case, and the function is TestBody because gtest puts
	// the code of a TEST into a method of that name.
	std::regex report("\r\n<error desc=\"Missing &lt;myF&gt;\">"
					  "\r\n\t<codeline>qc_xmlerrorlogtest\\.cpp\\([0-9]+\\): TestBody\\(\\): Error \r\n\t</codeline>"
					  "\r\n\t<lastfiles>"
					  "\r\n\t<file>Last opened Ice File: units\\.ice\r\n\t</file>"
					  "\r\n\t<file>Last opened file: maps/one\\.map\r\n\t</file>"
					  "\r\n\t</lastfiles>"
					  "\r\n\t<ice>"
					  "\r\n\t<member>myE\r\n\t</member>\r\n\t<member>myD\r\n\t</member>"
					  "\r\n\t<member>myC\r\n\t</member>\r\n\t<member>myB\r\n\t</member>"
					  "\r\n\t</ice>");
	EXPECT_TRUE(std::regex_search(text, report)) << text;
}
