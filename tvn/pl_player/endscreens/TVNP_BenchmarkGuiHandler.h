// TVNP_BenchmarkGuiHandler: the results of a benchmark run (GUI
// "BenchmarkResults"): average, minimum and maximum frames per second, a
// diagram of four measured series over the run's time (frames per second,
// draw calls, particles, physics bodies), the same for a reference ("ghost")
// run when there is one, check boxes that choose the plotted series, a save
// button that writes "fpsdata.txt" and an exit button.
//
// The benchmark play mode hands over the runs and calls ShowResults when its
// run ends. The one instance registers itself as the global results screen
// (GetInstance). With "benchmarksaveandexit" the results are saved and the
// program exits at once; with "benchmarkautoexit [seconds]" (10 without a
// value) the program exits once the game clock passes the exit time: this
// screen is then the only one that ends the program.
//
// Safe forms: a run without frames reports 0 for its average, minimum and
// maximum; a scale of 0 or less in the scale file takes the default scale;
// a reference run shorter than the current run is plotted up to its last
// frame.
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>
#include <vector>

class Ice;
class PLP_Player;
class QC_Image;
class QG_Button;
class QG_CheckBox;
class QG_TextLabel;
class QG_Widget;

class TVNP_BenchmarkGuiHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "BenchmarkResults";
	static constexpr s32 ourDiagramWidth = 649;
	static constexpr s32 ourDiagramHeight = 289;
	static constexpr const char* ourDiagramBitmapName = "BenchmarkDiagramBitmap";
	static constexpr const char* ourScaleFile = "benchmark/benchmarkfiles.ice";
	static constexpr const char* ourFpsDataFile = "fpsdata.txt";

	enum Series : s32
	{
		SERIES_FPS,
		SERIES_DRAW_CALLS,
		SERIES_PARTICLES,
		SERIES_PHYSICS,
		NUM_SERIES,
	};
	// Colours A, R, G, B and the default scales, by series.
	static const u8 ourSeriesColours[NUM_SERIES][4];
	static const s32 ourDefaultScales[NUM_SERIES];

	// One run: its samples and what ComputeStatistics makes of them.
	struct Run
	{
		std::vector<f32> myFrameTimes;
		std::vector<s32> myDrawCalls;
		std::vector<s32> myParticles;
		std::vector<s32> myPhysics;
		f32 myTotalTime = 0.0f;
		// Frames in each whole second of the run.
		std::vector<s32> myFramesPerSecond;
		s32 myAverage = 0;
		s32 myMaximum = 0;
		s32 myMinimum = 0;
	};

	// aView: the player view that asks the program to exit; may be null
	// (the screen then only shows).
	TVNP_BenchmarkGuiHandler(QG_Manager* aManager, PLP_Player* aView);
	~TVNP_BenchmarkGuiHandler() override;

	static TVNP_BenchmarkGuiHandler* GetInstance() { return ourInstance; }

	// The play mode's runs (copied). The per-series arrays are as long as
	// the frame times; missing entries read 0.
	void SetCurrentRun(const std::vector<f32>& aFrameTimes, const std::vector<s32>& aDrawCalls,
		const std::vector<s32>& aParticles, const std::vector<s32>& aPhysics, f32 aTotalTime);
	void SetReferenceRun(const std::vector<f32>& aFrameTimes, const std::vector<s32>& aDrawCalls,
		const std::vector<s32>& aParticles, const std::vector<s32>& aPhysics, f32 aTotalTime);

	// The run ended: statistics, the screen over every other GUI, the
	// diagram, then the command line's save-and-exit or automatic exit.
	void ShowResults();
	// The scales from the scale file and both runs' statistics.
	void ComputeStatistics();
	// Redraws the diagram from the ticked series and shows it.
	void DrawDiagram();
	// Writes "fpsdata.txt" into the user folder (the working folder when
	// there is none); false (logged) when it cannot be written. The path
	// written is kept (GetFpsDataPath).
	bool SaveFpsData();

	// The scales of a scale file's "DefaultBenchmarks" (null: none), each
	// the table's default where the file has none above 0 (logged).
	static void ReadScales(const Ice* aFile, s32* aScalesOut);
	// A run's average, frames per second and extremes.
	static void ComputeRunStatistics(Run& aRun);
	// Plots aRun over aPicture (ourDiagramWidth x ourDiagramHeight, 32 bits)
	// on a time axis of anAxisTime seconds.
	static void PlotRun(QC_Image& aPicture, const Run& aRun, f32 anAxisTime, const s32* aScales,
		const bool* aTickedFlags, f32 anOpacity);
	// The text of "fpsdata.txt" (lines ending with CR LF).
	static std::string FormatFpsData(s32 aWidth, s32 aHeight, s32 aDetailLevel, const Run& aRun);

	const Run& GetCurrentRun() const { return myRun; }
	const Run& GetReferenceRun() const { return myReference; }
	bool HasReference() const { return myReferenceFlag; }
	const s32* GetScales() const { return myScales; }
	const QC_Image* GetDiagram() const { return myDiagram; }
	const std::string& GetFpsDataPath() const { return myFpsDataPath; }
	bool IsShown() const { return myShownFlag; }
	bool IsAutoExit() const { return myAutoExitFlag; }
	f32 GetExitTime() const { return myExitTime; }
	// How often this screen asked the program to exit.
	s32 GetExitRequests() const { return myExitRequests; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

private:
	bool PrivLookUpWidgets();
	void PrivSetState(QG_Widget* aWidget, s32 aState);
	void PrivExitApp();
	void PrivRestoreTexts();

	PLP_Player* myView;
	QG_Button* myExitButton = nullptr;
	QG_Button* mySaveButton = nullptr;
	// Average, minimum, maximum; current then reference.
	QG_TextLabel* myValueLabels[2][3] = {};
	// The series labels (their tooltips name the scales); current then
	// reference.
	QG_TextLabel* mySeriesLabels[2][NUM_SERIES] = {};
	QG_CheckBox* myChecks[2][NUM_SERIES] = {};
	QG_TextLabel* myGhostLabel = nullptr;
	QG_Widget* myDiagramPlate = nullptr;
	QG_TextLabel* myScaleLabels[5] = {};

	Run myRun;
	Run myReference;
	s32 myScales[NUM_SERIES];
	// The authored texts and tooltips (format strings), remembered at the
	// first activation and put back on destruction.
	std::u16string myValueTexts[2][3];
	std::u16string mySeriesTooltips[2][NUM_SERIES];
	bool myTextsRememberedFlag = false;

	QC_Image* myDiagram = nullptr;
	std::string myFpsDataPath;
	bool myShownFlag = false;
	bool myAutoExitFlag = false;
	f32 myExitDelay = 10.0f;
	f32 myExitTime = 0.0f;
	bool myReferenceFlag = false;
	bool myExitedFlag = false;
	s32 myExitRequests = 0;

	static TVNP_BenchmarkGuiHandler* ourInstance;
};
