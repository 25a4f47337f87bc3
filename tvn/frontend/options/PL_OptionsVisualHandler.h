// PL_OptionsVisualHandler: the basic graphics page "OptionsGraphicsBasic":
// display adapter, resolution, overall detail level, brightness, windowed
// mode and the alternative colour profile, with the benchmark, the reset to
// the recommended options and Apply. The page edits a working copy of the
// live options; Apply makes the copy live, sets the graphics up again and
// opens "AcceptVideoSettings", which keeps the new settings only when they
// are confirmed in time (PL_VerifyGfxOptionsHandler).
//
// The resolution list holds the display's 32-bit modes of at least 800 x
// 600 within the renderer's limits (FilterModes); with less than 700 MiB of
// memory the medium detail line is disabled, with less than 900 MiB also
// high and very high (DisabledDetailLines). Main thread only.
#pragma once

#include "PLCO_GameOptions.h"
#include "PL_FrontEndContext.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

#include <memory>
#include <utility>
#include <vector>

class QG_Button;
class QG_CheckBox;
class QG_ComboBox;
class QG_Slider;
struct PL_GraphicsOptionsState;

class PL_OptionsVisualHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	enum : s32
	{
		DETAIL_LINE_COUNT = 6,
		DETAIL_CUSTOM = 5,
	};
	static constexpr u64 MEDIUM_DETAIL_MEMORY = 734003200ull;
	static constexpr u64 HIGH_DETAIL_MEMORY = 943718400ull;

	using ModeSize = std::pair<u32, u32>;

	PL_OptionsVisualHandler(const PL_FrontEndContext& aContext, std::shared_ptr<PL_GraphicsOptionsState> aState);
	~PL_OptionsVisualHandler() override;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void OnQuestionResponse(s32 aKind) override;

	bool SetValues();
	void StoreValues();
	// The working copy becomes live, the graphics are set up again and the
	// confirmation screen opens; false when the set-up fails.
	bool ApplyVideoSettings();
	void DoDefaults();
	void ApplyDefaults();
	// ApplyVideoSettings; when the set-up fails, "Unable to apply new
	// settings." is queued and the previous settings are applied again
	// (false when that fails too).
	bool ApplyOrRevert();
	// The display as the context reads it (the size in use alone without a
	// reader); false when the modes cannot be read.
	bool ReadDisplay(PL_FrontEndContext::DisplayInfo& anInfoOut) const;

	// The modes the resolution list shows, in the display's order.
	static std::vector<ModeSize> FilterModes(const std::vector<PL_FrontEndContext::DisplayMode>& aModes, u32 aMaxWidth,
		u32 aMaxHeight);
	// Per detail line (very low .. custom): disabled for this memory.
	static std::vector<bool> DisabledDetailLines(u64 aPhysicalMemory);

	PLCO_GameOptions& GetWorkingOptions() { return myWorking; }
	const PLCO_GameOptions& GetLiveOptions() const;
	const std::vector<ModeSize>& GetDisplayModes() const { return myModes; }
	// Set by the advanced page after it applied: the page re-reads.
	bool myReReadFlag = false;

	// The one page's working copy (null without a page).
	static inline PLCO_GameOptions* ourWorkingOptions = nullptr;

private:
	bool PrivIsApplyDisabled() const;

	const PL_FrontEndContext& myContext;
	std::shared_ptr<PL_GraphicsOptionsState> myState;
	PLCO_GameOptions myWorking;
	// The working copy was taken from the live options once.
	bool myWorkingLoadedFlag = false;
	std::vector<ModeSize> myModes;
	std::vector<ModeSize> mySecondModes;
	QG_ComboBox* myAdapterList = nullptr;
	QG_ComboBox* myResolutionList = nullptr;
	QG_ComboBox* myDetailList = nullptr;
	QG_Slider* myBrightnessSlider = nullptr;
	QG_Button* myApplyButton = nullptr;
	QG_CheckBox* myWindowedCheck = nullptr;
	QG_CheckBox* myColorProfileCheck = nullptr;
	QG_ComboBox* mySecondScreenList = nullptr;
	QG_Button* myBenchmarkButton = nullptr;
	QG_Button* myBasicButton = nullptr;
	QG_Button* myAdvancedButton = nullptr;
	bool myHasWidgetsFlag = false;
};
