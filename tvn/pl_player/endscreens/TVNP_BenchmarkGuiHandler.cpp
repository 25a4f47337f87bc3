// TVNP_BenchmarkGuiHandler: the results of a benchmark run (see the header).
#include "TVNP_BenchmarkGuiHandler.h"

#include "TVNP_LeaveMatch.h"
#include "TVNP_ScreenWidget.h"
#include "PLP_Physics.h"
#include "PLP_Player.h"

#include "Ice.h"
#include "PLCO_Directory.h"
#include "PLCO_IGame.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Image.h"
#include "QC_Str.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "QI_Time.h"
#include "QR_Render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Turns the per-frame records of a benchmark run, and of an optional reference run to compare it
// with, into figures, a line diagram and a text file. The runs are handed over first.
// ShowResults() then computes scales and statistics, activates the GUI, whose Activate() finds the
// widgets and writes the figures into them, and draws the diagram after that, since drawing reads
// the check boxes and fills the plate found there. A click on a check box redraws from the stored
// runs. The program exits on a click, at once or after a delay, depending on the command line.
TVNP_BenchmarkGuiHandler* TVNP_BenchmarkGuiHandler::ourInstance = nullptr;

// One row for each series, in the order of the SERIES_ constants. The scales, the scale members,
// the labels and the check boxes are indexed the same way, so a new or moved series has to change
// in all of these tables.
const u8 TVNP_BenchmarkGuiHandler::ourSeriesColours[NUM_SERIES][4] = {
	{ 255, 0, 140, 238 },
	{ 255, 109, 81, 69 },
	{ 255, 255, 251, 2 },
	{ 255, 255, 217, 230 },
};
// The value that reaches the full height of the diagram, for each series: with 100 for the frame
// rate, 50 fps is drawn half way up.
const s32 TVNP_BenchmarkGuiHandler::ourDefaultScales[NUM_SERIES] = { 100, 3000, 20000, 800 };

namespace
{
	// The time one frame moves the diagram's time axis.
	constexpr f32 locLongestPlottedFrame = 0.1f;
	// A plotted value is kept within this many pixels of the picture so that
	// a huge count cannot overflow on its way to the line's ends.
	constexpr f64 locValueLimit = 1 << 20;

	const char* const locScaleMembers[TVNP_BenchmarkGuiHandler::NUM_SERIES] = { "myFpsScale", "myDrawcallsScale",
		"myParticlesScale", "myPhysicsScale" };
	// The first index is the run (0 the current one, 1 the reference); the second follows the
	// order average, minimum, maximum of the values that Activate() writes.
	const char* const locValueLabels[2][3] = {
		{ "myText_Average", "myText_Minimum", "myText_Maximum" },
		{ "myText_AverageGhost", "myText_MinimumGhost", "myText_MaximumGhost" },
	};
	const char* const locSeriesLabels[2][TVNP_BenchmarkGuiHandler::NUM_SERIES] = {
		{ "myText_FPS", "myText_Draw", "myText_Particle", "myText_Physic" },
		{ "myText_FPSGhost", "myText_DrawcallsGhost", "myText_ParticleGhost", "myText_PhysicGhost" },
	};
	// These names must match the GUI's widgets letter for letter: one that is not found ends the
	// look-up and makes Activate() fail.
	const char* const locChecks[2][TVNP_BenchmarkGuiHandler::NUM_SERIES] = {
		{ "myCheckFPS", "myCheckDRAWCALLS", "myCheckPARTICLES", "myCheckPHYSICS" },
		{ "myChekFPSGhost", "myCheckDRAWCALLSGhost", "myCheckPARTICLESGhost", "myCheckPHYSICSGhost" },
	};
	const char* const locScaleLabels[5] = { "my100Label", "my80Label", "my60Label", "my40Label", "my20Label" };
	const char* const locDetailLevels[4] = { "Low", "Medium", "High", "Very High" };

	// A label's text formatted with one integer ("%d" the only conversion
	// the authored texts use; "%%" prints one '%').
	std::u16string locFormat(const std::u16string& aFormat, s32 aValue)
	{
		// The authored text is never handed to printf as a format, so an unexpected conversion in
		// it is copied as it stands. With 57, "Avg %d (100%%)" becomes "Avg 57 (100%)"; every "%d"
		// gets the same value.
		std::u16string text;
		for (size_t i = 0; i < aFormat.size(); ++i)
		{
			if (aFormat[i] == u'%' && i + 1 < aFormat.size() && aFormat[i + 1] == u'd')
			{
				// The longest s32, "-2147483648", takes 11 characters and the terminator. The
				// digits are ASCII, so each one widens to UTF-16 by a plain cast.
				char digits[16];
				std::snprintf(digits, sizeof(digits), "%d", aValue);
				for (const char* at = digits; *at; ++at)
					text.push_back(char16_t(*at));
				++i;
			}
			else if (aFormat[i] == u'%' && i + 1 < aFormat.size() && aFormat[i + 1] == u'%')
			{
				text.push_back(u'%');
				++i;
			}
			else
				text.push_back(aFormat[i]);
		}
		return text;
	}

	std::u16string locText(const char16_t* aText) { return aText ? std::u16string(aText) : std::u16string(); }

	// A count list may be shorter than the list of frame times; a frame without an entry counts as
	// 0 instead of reading past the end.
	s32 locAt(const std::vector<s32>& aValues, size_t anIndex) { return anIndex < aValues.size() ? aValues[anIndex] : 0; }

	TVNP_BenchmarkGuiHandler::Run locMakeRun(const std::vector<f32>& aFrameTimes, const std::vector<s32>& aDrawCalls,
		const std::vector<s32>& aParticles, const std::vector<s32>& aPhysics, f32 aTotalTime)
	{
		// Starting from a fresh Run drops the statistics of an earlier one; they are filled in by
		// ComputeRunStatistics().
		TVNP_BenchmarkGuiHandler::Run run;
		run.myFrameTimes = aFrameTimes;
		run.myDrawCalls = aDrawCalls;
		run.myParticles = aParticles;
		run.myPhysics = aPhysics;
		run.myTotalTime = aTotalTime;
		return run;
	}

	s32 locPlotted(f64 aValue)
	{
		// The clamp comes before the cast because converting an f64 outside the range of s32 is
		// undefined. The fraction is cut off, not rounded.
		return s32(std::clamp(aValue, -locValueLimit, locValueLimit));
	}
}

TVNP_BenchmarkGuiHandler::TVNP_BenchmarkGuiHandler(QG_Manager* aManager, PLP_Player* aView)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
{
	// Gives the scales usable values before ComputeStatistics() has read the file, as Activate()
	// prints them.
	std::copy(ourDefaultScales, ourDefaultScales + NUM_SERIES, myScales);
	ourInstance = this;
}

TVNP_BenchmarkGuiHandler::~TVNP_BenchmarkGuiHandler()
{
	// Puts the authored texts back, so that a later handler on the same GUI remembers the formats
	// and not this run's numbers.
	PrivRestoreTexts();
	QC_Image::Delete(myDiagram);
	// A handler made after this one has already taken over the pointer and must keep it.
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNP_BenchmarkGuiHandler::SetCurrentRun(const std::vector<f32>& aFrameTimes, const std::vector<s32>& aDrawCalls,
	const std::vector<s32>& aParticles, const std::vector<s32>& aPhysics, f32 aTotalTime)
{
	myRun = locMakeRun(aFrameTimes, aDrawCalls, aParticles, aPhysics, aTotalTime);
}

void TVNP_BenchmarkGuiHandler::SetReferenceRun(const std::vector<f32>& aFrameTimes, const std::vector<s32>& aDrawCalls,
	const std::vector<s32>& aParticles, const std::vector<s32>& aPhysics, f32 aTotalTime)
{
	myReference = locMakeRun(aFrameTimes, aDrawCalls, aParticles, aPhysics, aTotalTime);
	// Nothing here clears the flag again: from now on the reference is computed, plotted and shown
	// with every result.
	myReferenceFlag = true;
}

// Derives the average, the list of frames in each second and the extremes from the frame times.
// The average uses the total time handed in, not the sum of the frames: 250 frames in 4 s give 62,
// the fraction being cut off.
void TVNP_BenchmarkGuiHandler::ComputeRunStatistics(Run& aRun)
{
	const size_t count = aRun.myFrameTimes.size();
	aRun.myAverage = aRun.myTotalTime > 0.0f ? s32(f64(count) / f64(aRun.myTotalTime)) : 0;
	aRun.myFramesPerSecond.clear();
	f64 sum = 0.0;
	s32 frames = 0;
	for (const f32 frameTime : aRun.myFrameTimes)
	{
		sum += f64(frameTime);
		++frames;
		// The frame that passes the full second closes the entry, and the time beyond it carries
		// over. With frames of 0.25 s the sum is exactly 1.0 after four, so the fifth closes the
		// first entry with 5 and leaves 0.25; the next entry then closes with 4. Frames after the
		// last full second get no entry.
		if (sum > 1.0)
		{
			aRun.myFramesPerSecond.push_back(frames);
			frames = 0;
			sum -= 1.0;
		}
	}
	// A run too short to pass one second still gets one entry, its average.
	if (aRun.myFramesPerSecond.empty())
		aRun.myFramesPerSecond.push_back(aRun.myAverage);
	// Without frames (or with frames that took no time) the extremes are 0.
	f32 shortest = 2000.0f;
	f32 longest = 0.0f;
	for (const f32 frameTime : aRun.myFrameTimes)
	{
		shortest = std::min(shortest, frameTime);
		longest = std::max(longest, frameTime);
	}
	// The shortest frame gives the highest rate and the longest the lowest: times between 0.125 s
	// and 0.25 s give a maximum of 8 and a minimum of 4.
	aRun.myMaximum = count && shortest > 0.0f ? locPlotted(1.0 / f64(shortest)) : 0;
	aRun.myMinimum = count && longest > 0.0f ? locPlotted(1.0 / f64(longest)) : 0;
}

void TVNP_BenchmarkGuiHandler::ReadScales(const Ice* aFile, s32* aScalesOut)
{
	// The defaults go in first, so that each value the file lacks, or gives as 0 or less, keeps
	// its own default while the others are still taken.
	std::copy(ourDefaultScales, ourDefaultScales + NUM_SERIES, aScalesOut);
	if (!aFile)
	{
		QC_LOG("TVNP_BenchmarkGuiHandler: no scale file '%s': the default scales are used", ourScaleFile);
		return;
	}
	const Ice* defaults = Ice::GetMember(aFile, "DefaultBenchmarks", Ice::FAIL_LOG);
	for (s32 series = 0; series < NUM_SERIES; ++series)
	{
		// A member that is missing reads 0, which would divide the plot by 0.
		const s32 scale = defaults ? Ice::GetMemberValueInt(Ice::FAIL_SILENT, locScaleMembers[series], defaults) : 0;
		if (scale > 0)
			aScalesOut[series] = scale;
		else
			QC_LOG("TVNP_BenchmarkGuiHandler: the scale '%s' is %d: the default %d is used", locScaleMembers[series], scale,
				ourDefaultScales[series]);
	}
}

void TVNP_BenchmarkGuiHandler::ComputeStatistics()
{
	IceOwner file(Ice::Create(ourScaleFile));
	ReadScales(file, myScales);
	ComputeRunStatistics(myRun);
	if (myReferenceFlag)
		ComputeRunStatistics(myReference);
}

// Walks once through the run's frames while going over the picture's columns, and joins each
// column's averages to those of the column before. The axis time comes from the caller, so that
// two runs can share one time axis.
void TVNP_BenchmarkGuiHandler::PlotRun(QC_Image& aPicture, const Run& aRun, f32 anAxisTime, const s32* aScales,
	const bool* aTickedFlags, f32 anOpacity)
{
	const size_t count = aRun.myFrameTimes.size();
	if (count == 0)
		return;
	f64 factors[NUM_SERIES];
	for (s32 series = 0; series < NUM_SERIES; ++series)
		factors[series] = f64(ourDiagramHeight) / f64(aScales[series] > 0 ? aScales[series] : ourDefaultScales[series]);
	s32 previous[NUM_SERIES] = {};
	size_t last = 0;
	f32 accumulated = 0.0f;
	for (s32 x = 0; x < ourDiagramWidth - 1; ++x)
	{
		const f32 endTime = f32(x) * anAxisTime / f32(ourDiagramWidth);
		// A column starts with the frame the previous one ended on, so it holds at least one frame
		// and the divisions below never see 0 frames. With columns 0.05 s apart and frames of 0.02
		// s, column 1 averages frames 0 to 3 and column 2 begins at frame 3 again.
		const size_t first = last;
		// The walk ends at the run's last frame: a shorter run keeps
		// repeating its last column.
		while (accumulated < endTime && last + 1 < count)
		{
			++last;
			// The walk starts on frame 0, whose own time is not added. A frame of 0.5 s moves the
			// axis by 0.1 s only, yet counts with its full time in the frame rate below.
			accumulated += std::min(aRun.myFrameTimes[last], locLongestPlottedFrame);
		}
		const size_t frames = last - first + 1;
		f64 frameTimes = 0.0;
		f64 sums[NUM_SERIES] = {};
		for (size_t i = first; i <= last; ++i)
		{
			frameTimes += f64(aRun.myFrameTimes[i]);
			sums[SERIES_DRAW_CALLS] += f64(locAt(aRun.myDrawCalls, i));
			sums[SERIES_PARTICLES] += f64(locAt(aRun.myParticles, i));
			sums[SERIES_PHYSICS] += f64(locAt(aRun.myPhysics, i));
		}
		s32 values[NUM_SERIES];
		// The rate is frames over their summed time, not a mean of single rates: 4 frames in 0.08
		// s are 50 fps. The other series are plain means for each frame.
		values[SERIES_FPS] = frameTimes > 0.0 ? locPlotted((f64(frames) / frameTimes) * factors[SERIES_FPS]) : 0;
		for (s32 series = SERIES_DRAW_CALLS; series < NUM_SERIES; ++series)
			values[series] = locPlotted((sums[series] / f64(frames)) * factors[series]);
		for (s32 series = 0; series < NUM_SERIES; ++series)
		{
			// The first column has no left neighbour, so its line starts and ends at its own
			// value.
			if (x == 0)
				previous[series] = values[series];
			if (!aTickedFlags[series])
				continue;
			// Rows are counted from the other end than values: 0 lies on the last row and larger
			// values move towards row 0.
			aPicture.DrawLine(x == 0 ? 0 : x - 1, ourDiagramHeight - 1 - previous[series], x,
				ourDiagramHeight - 1 - values[series], ourSeriesColours[series], anOpacity);
			previous[series] = values[series];
		}
	}
}

void TVNP_BenchmarkGuiHandler::DrawDiagram()
{
	// A single frame makes no curve; the plate then keeps what it showed.
	if (myRun.myFrameTimes.size() <= 1)
		return;
	// The picture is made at the first draw and reused until the destructor deletes it.
	if (!myDiagram)
	{
		myDiagram = QC_Image::Create(32, ourDiagramWidth, ourDiagramHeight);
		if (!myDiagram)
		{
			QC_ERROR("TVNP_BenchmarkGuiHandler: the diagram picture could not be made");
			return;
		}
	}
	// Redrawing after a check box click must not leave the lines of a series that is no longer
	// ticked.
	std::memset(myDiagram->myData, 0, size_t(ourDiagramWidth) * ourDiagramHeight * 4);
	bool ticked[2][NUM_SERIES];
	// Without its check box a series is off, except for the current run's frame rate.
	for (s32 run = 0; run < 2; ++run)
		for (s32 series = 0; series < NUM_SERIES; ++series)
			ticked[run][series] = myChecks[run][series] ? myChecks[run][series]->IsChecked() : (run == 0 && series == SERIES_FPS);
	PlotRun(*myDiagram, myRun, myRun.myTotalTime, myScales, ticked[0], 1.0f);
	// The reference is plotted over the current run's total time and scales, so equal columns and
	// heights mean equal times and values in both. Its half opacity sets it apart.
	if (myReferenceFlag && myReference.myFrameTimes.size() > 1)
		PlotRun(*myDiagram, myReference, myRun.myTotalTime, myScales, ticked[1], 0.5f);
	if (myDiagramPlate)
		(void)myDiagramPlate->SetImageFromMemory(ourDiagramBitmapName, myDiagram);
}

std::string TVNP_BenchmarkGuiHandler::FormatFpsData(s32 aWidth, s32 aHeight, s32 aDetailLevel, const Run& aRun)
{
	std::string text;
	// Long enough for each line printed into it: even the largest f32 with its label and three
	// decimals stays under 64 characters. The lists are added entry by entry for that reason.
	char line[64];
	auto add = [&text](const char* aText) { text += aText; };
	std::snprintf(line, sizeof(line), "Resolution: %d*%d\r\n", aWidth, aHeight);
	add(line);
	add("Detail Level: ");
	// A level outside the table is brought to its nearest end: 7 reads "Very High".
	add(locDetailLevels[std::clamp(aDetailLevel, 0, 3)]);
	add("\r\n");
	std::snprintf(line, sizeof(line), "Average fps: %d\r\n", aRun.myAverage);
	add(line);
	std::snprintf(line, sizeof(line), "Min fps: %d\r\n", aRun.myMinimum);
	add(line);
	std::snprintf(line, sizeof(line), "Max fps: %d\r\n", aRun.myMaximum);
	add(line);
	std::snprintf(line, sizeof(line), "TotalFrames: %d\r\n", s32(aRun.myFrameTimes.size()));
	add(line);
	for (size_t i = 0; i < aRun.myFramesPerSecond.size(); ++i)
	{
		// Only the first entry carries the label, so 60 and 58 become "Fps array: 60, 58".
		std::snprintf(line, sizeof(line), i == 0 ? "Fps array: %d" : ", %d", aRun.myFramesPerSecond[i]);
		add(line);
	}
	if (!aRun.myFramesPerSecond.empty())
		add("\r\n");
	for (size_t i = 0; i < aRun.myFrameTimes.size(); ++i)
	{
		std::snprintf(line, sizeof(line), i == 0 ? "Frame times: %.3f" : ", %.3f", f64(aRun.myFrameTimes[i]));
		add(line);
	}
	if (!aRun.myFrameTimes.empty())
		add("\r\n");
	return text;
}

bool TVNP_BenchmarkGuiHandler::SaveFpsData()
{
	QC_Str<char> folder;
	// Without a documents folder the bare file name is used, which lands in the current working
	// folder.
	std::string path = ourFpsDataFile;
	if (PLCO_Directory::GetDocumentsPath(folder, nullptr) && folder.GetText() && folder.GetText()[0])
		path = std::string(folder.GetText()) + "/" + ourFpsDataFile;
	const QR_Render* renderer = QR_Render::ourRenderer;
	const std::string text = FormatFpsData(renderer ? renderer->mySettings.myWidth : 0, renderer ? renderer->mySettings.myHeight : 0,
		PLP_Physics::GetDetailLevel(), myRun);
	// Binary mode keeps the "\r\n" written by FormatFpsData() as it is; text mode on Windows would
	// add a second '\r'.
	std::FILE* file = std::fopen(path.c_str(), "wb");
	const bool writtenFlag = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
	// The file is closed even after a short write. Buffered data may only reach the disk here, so
	// a failed close counts as a failed save.
	if (file && std::fclose(file) != 0)
		return false;
	if (!writtenFlag)
	{
		QC_ERROR("TVNP_BenchmarkGuiHandler::SaveFpsData(): '%s' could not be written", path.c_str());
		return false;
	}
	myFpsDataPath = path;
	QC_LOG("TVNP_BenchmarkGuiHandler: the results were saved to '%s'", path.c_str());
	return true;
}

void TVNP_BenchmarkGuiHandler::ShowResults()
{
	// Comes before the GUI is activated, because Activate() prints the averages, extremes and
	// scales computed here.
	ComputeStatistics();
	if (myManager)
	{
		(void)myManager->DeactivateAllGuis();
		if (myView)
			myView->UpdateDominationBar(false);
		if (!myManager->ActivateGui(myGuiId, 0))
			QC_ERROR("TVNP_BenchmarkGuiHandler::ShowResults(): the GUI '%s' could not be shown", ourGuiName);
	}
	DrawDiagram();
	// Set after the activation, which finds these widgets; without a reference its labels and
	// check boxes are greyed out.
	const s32 state = myReferenceFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED;
	for (s32 i = 0; i < 3; ++i)
		PrivSetState(myValueLabels[1][i], state);
	for (s32 series = 0; series < NUM_SERIES; ++series)
	{
		PrivSetState(mySeriesLabels[1][series], state);
		PrivSetState(myChecks[1][series], state);
	}
	PrivSetState(myGhostLabel, state);
	if (QC_CommandLine::IsPresent("benchmarksaveandexit"))
	{
		(void)SaveFpsData();
		// PrivExitApp() returns, so the rest still runs; its flag keeps a later automatic exit
		// from asking a second time.
		PrivExitApp();
	}
	if (QC_CommandLine::IsPresent("benchmarkautoexit"))
	{
		myAutoExitFlag = true;
		// The option works without a number too: the delay then stays as it was.
		f32 delay = 0.0f;
		if (QC_CommandLine::GetFloatValue("benchmarkautoexit", delay))
			myExitDelay = delay;
		PrivSetState(mySaveButton, QG_Widget::STATE_HIDDEN);
		PrivSetState(myExitButton, QG_Widget::STATE_HIDDEN);
	}
	const f32 now = QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
	// Results shown at 30 s with a delay of 5 make the first Update() after 35 s exit, provided
	// the automatic exit is on.
	myExitTime = now + myExitDelay;
	if (myAutoExitFlag)
		QC_LOG("TVNP_BenchmarkGuiHandler: the results are shown at %.2f s; the program exits at %.2f s", f64(now), f64(myExitTime));
}

bool TVNP_BenchmarkGuiHandler::PrivLookUpWidgets()
{
	// The first one missing ends the look-up.
	auto find = [this](auto*& aWidget, const char* aName, const char* aReportedName) {
		bool foundFlag = true;
		TVNP_FindScreenWidget(myGui, aName, aWidget, foundFlag);
		if (!foundFlag)
			QC_ERROR("TVNP_BenchmarkGuiHandler::Activate() failed to find %s", aReportedName);
		return foundFlag;
	};
	if (!find(mySaveButton, "saveButton", "SaveButton"))
		return false;
	// A save disables the button, so each activation enables it again.
	mySaveButton->SetState(QG_Widget::STATE_NORMAL);
	if (!find(myExitButton, "exitButton", "ExitButton"))
		return false;
	for (s32 run = 0; run < 2; ++run)
	{
		for (s32 i = 0; i < 3; ++i)
			if (!find(myValueLabels[run][i], locValueLabels[run][i], locValueLabels[run][i]))
				return false;
		for (s32 series = 0; series < NUM_SERIES; ++series)
			if (!find(mySeriesLabels[run][series], locSeriesLabels[run][series], locSeriesLabels[run][series]))
				return false;
		for (s32 series = 0; series < NUM_SERIES; ++series)
			if (!find(myChecks[run][series], locChecks[run][series], locChecks[run][series]))
				return false;
		// The frame rate is ticked at every activation, so the first diagram is not empty; the
		// other boxes keep their state.
		if (run == 0)
			myChecks[0][SERIES_FPS]->SetChecked(true);
	}
	if (!find(myGhostLabel, "myTextLabel_Ghost", "myTextLabel_Ghost") || !find(myDiagramPlate, "DiagramPlate", "DiagramPlate"))
		return false;
	for (s32 i = 0; i < 5; ++i)
		if (!find(myScaleLabels[i], locScaleLabels[i], locScaleLabels[i]))
			return false;
	return true;
}

bool TVNP_BenchmarkGuiHandler::Activate()
{
	if (!PrivLookUpWidgets())
		return false;
	// Done once only: the labels hold their formats just until the first activation overwrites
	// them. A second reading would find "57" where "%d" stood, and the number could never change
	// again.
	if (!myTextsRememberedFlag)
	{
		for (s32 run = 0; run < 2; ++run)
		{
			for (s32 i = 0; i < 3; ++i)
				myValueTexts[run][i] = locText(myValueLabels[run][i]->GetText());
			for (s32 series = 0; series < NUM_SERIES; ++series)
				mySeriesTooltips[run][series] = locText(mySeriesLabels[run][series]->myToolTip.GetText());
		}
		myTextsRememberedFlag = true;
	}
	// The axis labels belong to the frame rate alone: a scale of 100 gives 100, 80, 60, 40 and 20.
	// The other series show their full height in their tooltips.
	static const f32 locScaleSteps[5] = { 1.0f, 0.8f, 0.6f, 0.4f, 0.2f };
	for (s32 i = 0; i < 5; ++i)
		myScaleLabels[i]->SetText(locFormat(u"%d", s32(f32(myScales[SERIES_FPS]) * locScaleSteps[i])).c_str());
	const Run* runs[2] = { &myRun, &myReference };
	for (s32 run = 0; run < 2; ++run)
	{
		// Without a reference its three values are written as 0, so no raw "%d" is shown.
		const bool valuesFlag = run == 0 || myReferenceFlag;
		const s32 values[3] = { valuesFlag ? runs[run]->myAverage : 0, valuesFlag ? runs[run]->myMinimum : 0,
			valuesFlag ? runs[run]->myMaximum : 0 };
		for (s32 i = 0; i < 3; ++i)
			myValueLabels[run][i]->SetText(locFormat(myValueTexts[run][i], values[i]).c_str());
	}
	for (s32 series = 0; series < NUM_SERIES; ++series)
	{
		mySeriesLabels[0][series]->SetToolTip(locFormat(mySeriesTooltips[0][series], myScales[series]).c_str());
		if (myReferenceFlag)
			mySeriesLabels[1][series]->SetToolTip(locFormat(mySeriesTooltips[1][series], myScales[series]).c_str());
		else
			mySeriesLabels[1][series]->SetToolTip(u"");
	}
	myShownFlag = true;
	return true;
}

bool TVNP_BenchmarkGuiHandler::Deactivate()
{
	myShownFlag = false;
	return true;
}

bool TVNP_BenchmarkGuiHandler::HandleEvent(QG_Event& anEvent)
{
	if (myView)
		myView->CancelWorldMouseInput();
	// The look-up goes on to the exit button only after finding the save button, so this test
	// comes before either is used.
	if (!(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) || !myExitButton)
		return true;
	const s32 id = anEvent.myWidgetId;
	if (id == myExitButton->GetId())
	{
		// A program started for a benchmark ends here; otherwise only the match is left.
		if (QC_CommandLine::IsPresent("benchmark"))
			PrivExitApp();
		else if (myView)
		{
			TVNP_LeaveMatch(*myView);
			// The menus run at the clock's own speed.
			if (QI_Time* clock = QI_Time::GetInstance())
				clock->myTimeScale = 1.0f;
		}
		return true;
	}
	if (id == mySaveButton->GetId())
	{
		(void)SaveFpsData();
		// Disabled whether or not the file could be written, until the next activation.
		mySaveButton->SetState(QG_Widget::STATE_DISABLED);
		return true;
	}
	for (s32 run = 0; run < 2; ++run)
		for (s32 series = 0; series < NUM_SERIES; ++series)
			if (myChecks[run][series] && id == myChecks[run][series]->GetId() && (run == 0 || myReferenceFlag))
				DrawDiagram();
	return true;
}

bool TVNP_BenchmarkGuiHandler::Update()
{
	if (myAutoExitFlag && QI_Time::ourCurrentTime.load(std::memory_order_relaxed) > myExitTime)
		PrivExitApp();
	return true;
}

void TVNP_BenchmarkGuiHandler::PrivSetState(QG_Widget* aWidget, s32 aState)
{
	if (aWidget)
		aWidget->SetState(aState);
}

void TVNP_BenchmarkGuiHandler::PrivExitApp()
{
	// One exit only, however many ways ask for it.
	if (myExitedFlag)
		return;
	myExitedFlag = true;
	++myExitRequests;
	QC_LOG("TVNP_BenchmarkGuiHandler: the benchmark is over at %.2f s: the program exits",
		f64(QI_Time::ourCurrentTime.load(std::memory_order_relaxed)));
	if (myView)
		myView->ExitApp();
}

void TVNP_BenchmarkGuiHandler::PrivRestoreTexts()
{
	// The label pointers are only followed while the manager still knows the GUI that holds them,
	// and only if there are remembered texts to put back.
	if (!myTextsRememberedFlag || !myManager || !myManager->GetGuiById(myGuiId))
		return;
	for (s32 run = 0; run < 2; ++run)
	{
		for (s32 i = 0; i < 3; ++i)
			if (myValueLabels[run][i])
				myValueLabels[run][i]->SetText(myValueTexts[run][i].c_str());
		for (s32 series = 0; series < NUM_SERIES; ++series)
			if (mySeriesLabels[run][series])
				mySeriesLabels[run][series]->SetToolTip(mySeriesTooltips[run][series].c_str());
	}
}
