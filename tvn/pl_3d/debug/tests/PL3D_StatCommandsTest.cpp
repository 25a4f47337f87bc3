// The renderer owner's report and switch commands on a console of their own.
#include "PL3D_StatCommands.h"
#include "PL3D_Tweaker.h"

#include "QR_Camera.h"
#include "QR_Console.h"
#include "QR_GenericParticleEmittor.h"

#include <gtest/gtest.h>

#include <string>

// Every field under ten shows that it is padded with a zero, and the date and the clock time are
// parted by one space.
TEST(PL3D_StatCommands, TheClockPrintsTwoDigitFields)
{
	// The structure starts zeroed because the test sets only some fields; tm_year counts from 1900
	// and tm_mon from 0.
	std::tm time = {};
	time.tm_year = 2026 - 1900;
	time.tm_mon = 2; // March
	time.tm_mday = 7;
	time.tm_hour = 9;
	time.tm_min = 5;
	time.tm_sec = 3;
	char text[64];
	PL3D_StatCommands::FormatClock(time, text, sizeof(text));
	EXPECT_STREQ(text, "2026-03-07 09:05:03");
}

TEST(PL3D_StatCommands, CameraCommandsReportTheMainCamera)
{
	QR_Console console;
	QR_Camera camera;
	camera.SetFieldOfView(1.0f);
	// Looking along +x: heading 90 degrees.
	camera.myWorldMatrix.m[2][0] = 1.0f;
	camera.myWorldMatrix.m[2][2] = 0.0f;
	camera.myWorldMatrix.m[3][0] = 10.0f;
	camera.myWorldMatrix.m[3][1] = 25.0f;
	camera.myWorldMatrix.m[3][2] = -4.0f;
	PL3D_StatCommands::Register(console, &camera);
	struct Case
	{
		// The reply is compared as text, so its decimals count too: a field of view of 1 radian is
		// about 57.29578 degrees, and the expected digits are those of single precision.
		const char* myLine;
		const char* myReply;
	};
	const Case cases[] = {
		{"CameraFov", "CameraFov: 57.295776"},
		{"CameraHeading", "CameraHeading: 90.000000"},
		// Without a map the ground is at 0.
		{"CameraPos", "CameraPos: (10.0,25.0,-4.0) 25.0 over ground"},
	};
	for (const Case& c : cases)
	{
		// Old lines are cleared so that the last line read below can only come from this command.
		console.ClearOutput();
		console.ExecCommand(c.myLine, false);
		ASSERT_GT(console.GetOutputLineCount(), 0) << c.myLine;
		EXPECT_EQ(std::string(console.GetOutputLine(console.GetOutputLineCount() - 1)), c.myReply);
	}
	console.ExecCommand("LimitLoddedPEUpdates 0", false);
	EXPECT_FALSE(QR_GenericParticleEmittor::ourLimitLoddedUpdatesFlag);
	console.ExecCommand("LimitLoddedPEUpdates 1", false);
	EXPECT_TRUE(QR_GenericParticleEmittor::ourLimitLoddedUpdatesFlag);
}

TEST(PL3D_Console, TheHolderMakesOneConsoleAndCyclesItsDisplay)
{
	// The console pointer is global, so it is kept here and put back at the end; the checks
	// between are EXPECTs, which do not leave the test early.
	QR_Console* before = QR_Console::ourConsole;
	QR_Console::ourConsole = nullptr;
	// A font that cannot be found: no console is left.
	EXPECT_FALSE(PL3D_Console::Create("no such font", "14"));
	EXPECT_EQ(QR_Console::ourConsole, nullptr);
	QR_Console console;
	QR_Console::ourConsole = &console;
	// With a console already in place Create is expected to answer false.
	EXPECT_FALSE(PL3D_Console::Create("console", "14"));
	// The fourth step shows the wrap from 0 to 1 and leaves a state other than 0 for Close to
	// reset.
	for (const s32 expected : {1, 2, 0, 1})
	{
		PL3D_Console::Cycle();
		EXPECT_EQ(PL3D_Console::GetState(), expected);
	}
	PL3D_Console::Close();
	EXPECT_EQ(PL3D_Console::GetState(), 0);
	QR_Console::ourConsole = before;
}
