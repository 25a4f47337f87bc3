// The benchmark results: a run's statistics (runs without frames, shorter
// than a second, with a frame of no time), the scales (a scale not above 0
// takes the default), the lines of "fpsdata.txt", the diagram against an
// independent model drawn with Pillow (with and without a shorter reference
// run), and the command line's automatic exit on the game clock, once.
#include "TVNP_BenchmarkGuiHandler.h"

#include "Ice.h"
#include "LogCapture.h"
#include "QC_CommandLine.h"
#include "QC_Image.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	using Handler = TVNP_BenchmarkGuiHandler;

	// The type shared by the scale files below, which include it as "types.zadiv".
	const char* const locScaleTypes =
		"CLASS BenchmarkScales\n{\n\tNUMBER myFpsScale\n\tNUMBER myDrawcallsScale\n\tNUMBER myParticlesScale\n\tNUMBER myPhysicsScale\n}\n";

	// Gives each test its own temporary working folder, so the relative file names used below all
	// land there, and resets the process-wide state afterwards: command line, environment, clock
	// and working folder.
	class TVNP_BenchmarkGuiHandlerTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// Must be read before the folder changes, as TearDown returns to it.
			myOldFolder = std::filesystem::current_path();
			std::filesystem::current_path(myFolder.Path());
			ZadivToIce::Install();
			QI_Time::ourCurrentTime = 50.0f;
			// The results are saved in the user folder: this test's own.
			setenv("XDG_DOCUMENTS_DIR", myFolder.Path().c_str(), 1);
		}
		void TearDown() override
		{
			// The parsed command line is global and would otherwise reach the next test.
			QC_CommandLine::Destroy();
			unsetenv("XDG_DOCUMENTS_DIR");
			QI_Time::ourCurrentTime = 0.0f;
			ZadivToIce::Uninstall();
			std::error_code ignored;
			// The overload with an error code does not throw. The working folder is left here,
			// before the fixture's members, and with them the temporary folder, are destroyed.
			std::filesystem::current_path(myOldFolder, ignored);
		}
		static void Write(const std::string& aName, const std::string& aText)
		{
			std::ofstream(aName, std::ios::binary) << aText;
		}
		static std::string Read(const std::string& aPath)
		{
			std::ifstream file(aPath, std::ios::binary);
			std::stringstream text;
			text << file.rdbuf();
			return text.str();
		}
		// Fills only the frame times and the total; the draw calls, particles and bodies stay
		// empty.
		static Handler::Run MakeRun(const std::vector<f32>& aFrameTimes, f32 aTotalTime)
		{
			Handler::Run run;
			run.myFrameTimes = aFrameTimes;
			run.myTotalTime = aTotalTime;
			Handler::ComputeRunStatistics(run);
			return run;
		}

		LogCapture myLog;
		QG_Factory myFactory;
		// Built from myFactory, so it must be declared after it; destruction in reverse order then
		// ends the manager first.
		std::unique_ptr<QG_Manager> myManager = std::make_unique<QG_Manager>(myFactory);
		TestTempFolder myFolder;
		std::filesystem::path myOldFolder;
	};

	// A synthetic run: frame times between 0.01 and 0.2 seconds (some above
	// the 0.1 seconds a frame moves the time axis), draw calls that leave
	// the diagram at the top, particles and bodies.
	Handler::Run locSyntheticRun(s32 aFrames, s32 aSeed)
	{
		Handler::Run run;
		for (s32 i = 0; i < aFrames; ++i)
		{
			// Plain modular arithmetic gives the same run every time, and another seed gives
			// another curve. With seed 0 the first frame has 0.01 seconds, 500 draw calls, no
			// particles and 100 bodies; the draw calls can reach 3899, above the scale of 3000
			// used below.
			const s32 k = i * 7 + aSeed;
			run.myFrameTimes.push_back(f32(0.01 + 0.19 * ((k * 37) % 101) / 100.0));
			run.myDrawCalls.push_back(500 + (k * 53) % 3400);
			run.myParticles.push_back((k * 911) % 25000);
			run.myPhysics.push_back(100 + (k * 13) % 600);
			run.myTotalTime += run.myFrameTimes.back();
		}
		return run;
	}

	// Writes a header with the opacity, one tick per series and the frame count, then one line per
	// frame. The four series are read with the same index, so they must be equally long, as
	// locSyntheticRun makes them.
	void locWriteRun(std::ostream& anOut, const Handler::Run& aRun, f32 anOpacity, const bool* aTicked)
	{
		anOut << "run " << anOpacity;
		for (s32 series = 0; series < Handler::NUM_SERIES; ++series)
			anOut << ' ' << (aTicked[series] ? 1 : 0);
		anOut << ' ' << aRun.myFrameTimes.size() << '\n';
		char hex[64];
		for (size_t i = 0; i < aRun.myFrameTimes.size(); ++i)
		{
			// Hexadecimal floats carry the exact value, so the model computes with the same
			// numbers and no decimal rounding can shift a pixel.
			std::snprintf(hex, sizeof(hex), "%a", f64(aRun.myFrameTimes[i]));
			anOut << hex << ' ' << aRun.myDrawCalls[i] << ' ' << aRun.myParticles[i] << ' ' << aRun.myPhysics[i] << '\n';
		}
	}
}

TEST_F(TVNP_BenchmarkGuiHandlerTest, RunStatisticsHoldForEmptyShortAndWholeSecondRuns)
{
	struct Case
	{
		const char* myName;
		std::vector<f32> myFrameTimes;
		f32 myTotalTime;
		s32 myAverage;
		s32 myMinimum;
		s32 myMaximum;
		std::vector<s32> myPerSecond;
	};
	// In "two seconds" eight frames add up to exactly 1, so the ninth ends the second and gives 9;
	// the remaining seven last 0.875 seconds and add no entry. In "uneven" the average is 5 /
	// 1.625, cut to 3, and the slowest and fastest frames give 1 / 0.5 = 2 and 1 / 0.125 = 8. In
	// "half a second" 0.1f lies slightly above 0.1, so a rate just under 10 is cut to 9.
	const Case cases[] = {
		// No frames: no division by 0, and the one entry is the average.
		{ "no frames", {}, 0.0f, 0, 0, 0, { 0 } },
		{ "no frames over time", {}, 3.0f, 0, 0, 0, { 0 } },
		// Shorter than a second: the average is the only entry.
		{ "half a second", { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f }, 0.5f, 10, 9, 9, { 10 } },
		// A second that adds up to exactly 1 is not yet over.
		{ "two seconds", std::vector<f32>(16, 0.125f), 2.0f, 8, 8, 8, { 9 } },
		{ "uneven", { 0.5f, 0.25f, 0.25f, 0.5f, 0.125f }, 1.625f, 3, 2, 8, { 4 } },
		// A frame of no time has no rate: the maximum stays 0.
		{ "a frame of no time", { 0.0f, 0.5f }, 0.5f, 4, 2, 0, { 4 } },
	};
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.myName);
		const Handler::Run run = MakeRun(testCase.myFrameTimes, testCase.myTotalTime);
		EXPECT_EQ(run.myAverage, testCase.myAverage);
		EXPECT_EQ(run.myMinimum, testCase.myMinimum);
		EXPECT_EQ(run.myMaximum, testCase.myMaximum);
		EXPECT_EQ(run.myFramesPerSecond, testCase.myPerSecond);
	}
}

TEST_F(TVNP_BenchmarkGuiHandlerTest, ScalesNotAboveZeroOrMissingTakeTheDefaults)
{
	s32 scales[Handler::NUM_SERIES] = {};
	// Without a file all four scales take their defaults.
	Handler::ReadScales(nullptr, scales);
	EXPECT_EQ(std::vector<s32>(scales, scales + 4), (std::vector<s32>{ 100, 3000, 20000, 800 }));

	Write("types.zadiv", locScaleTypes);
	// Covers three ways to a default: a scale of 0, a negative one and, for the particles, no
	// entry at all. Only the 400 is taken from the file.
	Write("scales.zadiv",
		"INCLUDE types.zadiv\nBenchmarkScales DefaultBenchmarks\n{\n\tmyFpsScale 0\n\tmyDrawcallsScale -5\n\tmyPhysicsScale 400\n}\n");
	// The test writes a ".zadiv" text but opens the ".ice" name, which relies on the converter
	// installed in SetUp.
	IceOwner file(Ice::Create("scales.ice"));
	ASSERT_NE(file.Get(), nullptr) << myLog.Joined();
	Handler::ReadScales(file, scales);
	EXPECT_EQ(std::vector<s32>(scales, scales + 4), (std::vector<s32>{ 100, 3000, 20000, 400 }));
	EXPECT_TRUE(myLog.Contains("the scale 'myFpsScale' is 0: the default 100 is used")) << myLog.Joined();

	// The screen reads the scale file beside the program's data.
	std::filesystem::create_directories("benchmark");
	Write("benchmark/types.zadiv", locScaleTypes);
	Write("benchmark/benchmarkfiles.zadiv",
		"INCLUDE types.zadiv\nBenchmarkScales DefaultBenchmarks\n{\n\tmyFpsScale 50\n\tmyDrawcallsScale 1000\n"
		"\tmyParticlesScale 0\n\tmyPhysicsScale 200\n}\n");
	Handler screen(myManager.get(), nullptr);
	screen.ComputeStatistics();
	// Three scales come from the file, while the particles' 0 falls back to 20000.
	EXPECT_EQ(std::vector<s32>(screen.GetScales(), screen.GetScales() + 4), (std::vector<s32>{ 50, 1000, 20000, 200 }));
}

TEST_F(TVNP_BenchmarkGuiHandlerTest, FpsDataHasTheLinesOfItsTable)
{
	Handler::Run run = MakeRun({ 0.5f, 0.25f, 0.25f, 0.5f, 0.125f }, 1.625f);
	// Fixes the whole text, including the "\r\n" line ends, the three decimals of the frame times
	// and detail level 2 as "High".
	EXPECT_EQ(Handler::FormatFpsData(1280, 720, 2, run),
		"Resolution: 1280*720\r\nDetail Level: High\r\nAverage fps: 3\r\nMin fps: 2\r\nMax fps: 8\r\nTotalFrames: 5\r\n"
		"Fps array: 4\r\nFrame times: 0.500, 0.250, 0.250, 0.500, 0.125\r\n");
	// Several entries are set by hand to check the separator, as the computed run has only one.
	run.myFramesPerSecond = { 60, 58, 61 };
	EXPECT_NE(Handler::FormatFpsData(640, 480, 3, run).find("Detail Level: Very High\r\n"), std::string::npos);
	EXPECT_NE(Handler::FormatFpsData(640, 480, 0, run).find("Fps array: 60, 58, 61\r\n"), std::string::npos);
	// A run without frames has no frame-time line.
	const Handler::Run empty = MakeRun({}, 0.0f);
	EXPECT_EQ(Handler::FormatFpsData(800, 600, 1, empty),
		"Resolution: 800*600\r\nDetail Level: Medium\r\nAverage fps: 0\r\nMin fps: 0\r\nMax fps: 0\r\nTotalFrames: 0\r\n"
		"Fps array: 0\r\n");

	Handler screen(myManager.get(), nullptr);
	// Two frames reach exactly 1 second, so the third still belongs to it and the array holds 3.
	screen.SetCurrentRun({ 0.5f, 0.5f, 0.5f }, {}, {}, {}, 1.5f);
	screen.ComputeStatistics();
	ASSERT_TRUE(screen.SaveFpsData()) << myLog.Joined();
	const std::string text = Read(screen.GetFpsDataPath());
	EXPECT_NE(text.find("Average fps: 2\r\nMin fps: 2\r\nMax fps: 2\r\nTotalFrames: 3\r\nFps array: 3\r\n"), std::string::npos)
		<< text;
}

TEST_F(TVNP_BenchmarkGuiHandlerTest, TheDiagramEqualsItsPillowModelWithAndWithoutAShorterReference)
{
	// The different seeds and lengths keep the two curves apart, so drawing the wrong run would
	// show.
	const Handler::Run current = locSyntheticRun(400, 0);
	const Handler::Run reference = locSyntheticRun(90, 5);
	const s32 scales[Handler::NUM_SERIES] = { 100, 3000, 20000, 800 };
	const bool all[Handler::NUM_SERIES] = { true, true, true, true };
	// Two series are left unticked for the reference, which also checks that those are not drawn.
	const bool some[Handler::NUM_SERIES] = { true, false, true, false };
	for (const bool referenceFlag : { false, true })
	{
		SCOPED_TRACE(referenceFlag ? "with the reference" : "alone");
		std::unique_ptr<QC_Image, void (*)(QC_Image*)> picture(
			QC_Image::Create(32, Handler::ourDiagramWidth, Handler::ourDiagramHeight), QC_Image::Delete);
		ASSERT_NE(picture, nullptr);
		// Pixels that no curve touches need a known value, because the whole buffer is compared.
		std::fill(picture->myData, picture->myData + picture->mySize, u8(0));
		// The reference goes on top at half opacity, so the order of drawing affects the result;
		// the run file lists the runs in the same order.
		Handler::PlotRun(*picture, current, current.myTotalTime, scales, all, 1.0f);
		// The reference is shorter than the current run's time axis.
		if (referenceFlag)
			Handler::PlotRun(*picture, reference, current.myTotalTime, scales, some, 0.5f);
		{
			// The inner block closes the file, and so flushes it, before the model reads it. The
			// temporary stream for the picture closes at the end of its own statement.
			std::ofstream runFile("run.txt");
			char hex[64];
			std::snprintf(hex, sizeof(hex), "%a", f64(current.myTotalTime));
			runFile << "scales 100 3000 20000 800\naxis " << hex << '\n';
			locWriteRun(runFile, current, 1.0f, all);
			if (referenceFlag)
				locWriteRun(runFile, reference, 0.5f, some);
		}
		std::ofstream("picture.argb", std::ios::binary)
			.write(reinterpret_cast<const char*>(picture->myData), std::streamsize(picture->mySize));
		// The bare file names work because the child process inherits the working folder.
		const std::string command = std::string(TVN_SYSTEM_PYTHON) + " " + TVN_BENCHMARK_DIAGRAM_MODEL + " run.txt picture.argb model.png";
		FILE* pipe = popen(command.c_str(), "r");
		ASSERT_NE(pipe, nullptr);
		std::string output;
		char line[256];
		while (std::fgets(line, sizeof(line), pipe))
			output += line;
		// Both the exit status and the message are required, so a script that ends normally
		// without reporting a match still fails the test.
		EXPECT_EQ(pclose(pipe), 0) << output;
		EXPECT_NE(output.find("the diagram equals the model"), std::string::npos) << output;
	}
}

TEST_F(TVNP_BenchmarkGuiHandlerTest, AutoExitEndsOnceAfterItsSecondsOfTheGameClock)
{
	struct Case
	{
		const char* myCommandLine;
		f32 myDelay;
	};
	// The option without a number is expected to wait 10 seconds.
	const Case cases[] = { { "tvn -benchmarkautoexit 3", 3.0f }, { "tvn -benchmarkautoexit", 10.0f } };
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.myCommandLine);
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse(testCase.myCommandLine));
		// Each case starts the clock at 50 again, which puts the exit at 53 and 60; a deadline
		// that left out the current time would not match.
		QI_Time::ourCurrentTime = 50.0f;
		Handler screen(myManager.get(), nullptr);
		EXPECT_EQ(Handler::GetInstance(), &screen);
		screen.SetCurrentRun({ 0.1f, 0.1f, 0.1f }, {}, {}, {}, 0.3f);
		screen.ShowResults();
		EXPECT_TRUE(screen.IsAutoExit());
		EXPECT_FLOAT_EQ(screen.GetExitTime(), 50.0f + testCase.myDelay);
		// Stepped in tenths of a second.
		s32 steps = 0;
		// The limit of 1000 steps, 100 seconds of game time, turns an exit that never comes into a
		// failure instead of an endless loop.
		while (screen.GetExitRequests() == 0 && steps < 1000)
		{
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.1f;
			EXPECT_TRUE(screen.Update());
			++steps;
		}
		// Repeatedly adding 0.1f gathers rounding errors, so the exit may come a step early or
		// late.
		EXPECT_NEAR(f32(steps) * 0.1f, testCase.myDelay, 0.15f);
		// Further updates after the deadline must not ask for the exit again.
		for (s32 i = 0; i < 5; ++i)
			EXPECT_TRUE(screen.Update());
		EXPECT_EQ(screen.GetExitRequests(), 1);
		QC_CommandLine::Destroy();
	}
	// The handler registered itself on construction; leaving the loop body destroyed it, which
	// must also clear the instance.
	EXPECT_EQ(Handler::GetInstance(), nullptr);
}

TEST_F(TVNP_BenchmarkGuiHandlerTest, SaveAndExitWritesTheResultsAndExitsAtOnce)
{
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -benchmarksaveandexit harbor"));
	Handler screen(myManager.get(), nullptr);
	// Four frames make exactly 1 second and the fifth ends it, hence the array entry of 5.
	// Particles and bodies are left empty, and a diagram must still come out.
	screen.SetCurrentRun({ 0.25f, 0.25f, 0.25f, 0.25f, 0.25f }, { 1, 2, 3, 4, 5 }, {}, {}, 1.25f);
	screen.ShowResults();
	// Update is never called here: ShowResults alone must save and request the exit, with no timed
	// exit pending.
	EXPECT_EQ(screen.GetExitRequests(), 1);
	EXPECT_FALSE(screen.IsAutoExit());
	ASSERT_FALSE(screen.GetFpsDataPath().empty());
	EXPECT_NE(Read(screen.GetFpsDataPath()).find("TotalFrames: 5\r\nFps array: 5\r\nFrame times: 0.250"), std::string::npos);
	ASSERT_NE(screen.GetDiagram(), nullptr);
}
