/*
 * Checks the memory, operating system and machine texts by parsing them or comparing them with
 * what uname and sysconf report in the same process. The long system info text is searched for
 * known lines and not compared whole, since much of it depends on the machine and the build. The
 * tests share no state and can run in any order.
 */
#include "QC_SystemInfo.h"

#include "QC_Memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

TEST(QC_SystemInfo, MemoryStatusGivesAvailableAndTotalInMegabytes)
{
	char text[256];
	QC_GetMemoryStatusText(text, sizeof(text));
	s32 freeVirtual = -1, totalVirtual = -1, freePhysical = -1, totalPhysical = -1;
	s32 consumed = 0;
	// sscanf counts only the four numbers; %n stores the position reached and is not counted. If "
	// MB" did not follow the last number, consumed would stay 0 and the check of the rest of the
	// text would fail.
	ASSERT_EQ(std::sscanf(text, "Virtual mem: %d/%d MB, Physical mem: %d/%d MB%n", &freeVirtual, &totalVirtual, &freePhysical,
				  &totalPhysical, &consumed),
		4)
		<< text;
	EXPECT_STREQ(text + consumed, "\n\n");
	EXPECT_GT(totalVirtual, 0);
	EXPECT_GT(totalPhysical, 0);
	EXPECT_LE(freeVirtual, totalVirtual);
	EXPECT_LE(freePhysical, totalPhysical);
	EXPECT_GE(freePhysical, 0);

	char shortText[10];
	// Ten bytes hold nine characters and the terminator, so a short buffer cuts the text and still
	// ends it.
	QC_GetMemoryStatusText(shortText, sizeof(shortText));
	EXPECT_STREQ(shortText, "Virtual m");
}

TEST(QC_SystemInfo, OperatingSystemTextNamesTheKernelUnderBothNames)
{
	utsname names;
	ASSERT_EQ(uname(&names), 0);
	std::string text = QC_GetOSVersionText();
	// rfind from position 0 can match only at the very start, which makes this a prefix test.
	EXPECT_EQ(text.rfind(std::string(names.sysname) + " " + names.release, 0), 0u) << text;
	EXPECT_LE(text.size(), 255u);
	EXPECT_EQ(text, QC_GetOperatingSystemText());
}

TEST(QC_SystemInfo, SystemInfoHoldsTheMachineAndBuildSections)
{
	std::string text = QC_GetSystemInfoText();
	EXPECT_EQ(text.rfind("\n\n-------------------------- System Info --------------------------\nOS: ", 0), 0u) << text;
	EXPECT_NE(text.find(std::string("OS: ") + QC_GetOSVersionText() + "\n"), std::string::npos);

	char countLine[64];
	std::snprintf(countLine, sizeof(countLine), "Logical processor count:  %u\n", u32(sysconf(_SC_NPROCESSORS_ONLN)));
	EXPECT_NE(text.find(countLine), std::string::npos) << text;
	EXPECT_NE(text.find("Process Affinity Mask:    0x"), std::string::npos);

	std::string processor = QC_GetProcessorName();
	EXPECT_FALSE(processor.empty());
	EXPECT_NE(text.find(processor), std::string::npos);

	const char* tempLine = QC_IsTempMemoryEnabled() ? "QC_TEMP_MEMORY_HANDLER_ENABLED           1 (Enabled)\n"
													: "QC_TEMP_MEMORY_HANDLER_ENABLED           1 (Disabled)\n";
	EXPECT_NE(text.find("-------------------------- Build Info ------------------------\n"
						"QC_HEAVY_DEBUG_GROWINGARRAY_BOUNDSCHECK  0\n"),
		std::string::npos);
	EXPECT_NE(text.find(std::string("QC_OVERLOAD_NEW_DELETE                   1\n") + tempLine +
				  "--------------------------------------------------------------\n\n"),
		std::string::npos);
	EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}
