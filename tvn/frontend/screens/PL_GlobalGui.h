// PL_GlobalGui: the front-end screen set. It holds every front-end screen
// handler, made in the set's order from the rows each room adds
// (PL_ScreenRows) and destroyed in the reverse order; each handler
// registers with the GUI manager when made, so every front-end GUI has its
// handler for the set's whole life. It is also the front end's screen
// switch (PL_ScreenSwitch) and, until the online session's login screen
// takes them over, the owner of the two question dialogs.
//
// The application makes the set once (PL_App::StartGlobalGui) and destroys
// it when it reloads its render files and game text and at shutdown.
// Main thread only.
#pragma once

#include "PL_FrontEndContext.h"
#include "PL_ScreenSwitch.h"
#include "QC_Types.h"

#include <memory>
#include <vector>

class Ice;
class PL_LaptopOverlay;
class QG_Handler;
class TVNVORN_GenericQuestion;
class TVNVORN_QuestionYesNo;

class PL_GlobalGui : public PL_ScreenSwitch
{
public:
	// Makes the set with aContext (its manager must not be null) and shows
	// aMainGuiName with aSubGuiName; null when a handler cannot be made
	// (logged).
	static PL_GlobalGui* Create(const PL_FrontEndContext& aContext, const char* aMainGuiName, const char* aSubGuiName);
	~PL_GlobalGui() override;

	// The handler bound to aGuiName; null when the set has none.
	QG_Handler* FindHandler(const char* aGuiName) const;
	template <class T>
	T* Find(const char* aGuiName) const
	{
		return dynamic_cast<T*>(FindHandler(aGuiName));
	}
	s32 GetHandlerCount() const { return s32(myHandlers.size()); }
	QG_Handler* GetHandlerAt(s32 anIndex) const { return myHandlers[size_t(anIndex)].get(); }

	// A match starts loading: every GUI closes and the loading screen shows,
	// prepared for aBriefing (may be null). False when it cannot show.
	bool ShowLoadingScreen(const Ice* aBriefing, bool aIsMultiplayerFlag);
	// Loading is done: the loading screen, when shown, starts the match or
	// waits for the click; true without it.
	bool LoadingComplete(bool aStartNowFlag, s32 aTeam);

	const PL_FrontEndContext& GetContext() const { return myContext; }
	TVNVORN_GenericQuestion* GetQuestions() const { return myQuestions.get(); }
	TVNVORN_QuestionYesNo* GetYesNoQuestions() const { return myYesNoQuestions.get(); }
	// The laptop overlay, drawn by the application after the GUIs.
	PL_LaptopOverlay* GetLaptopOverlay() const { return myLaptopOverlay.get(); }

private:
	explicit PL_GlobalGui(const PL_FrontEndContext& aContext);
	bool PrivMakeHandlers();

	PL_FrontEndContext myContext;
	// Made before the handlers and destroyed after them: a handler's
	// destruction withdraws its questions from them.
	std::unique_ptr<TVNVORN_GenericQuestion> myQuestions;
	std::unique_ptr<TVNVORN_QuestionYesNo> myYesNoQuestions;
	std::vector<std::unique_ptr<QG_Handler>> myHandlers;
	std::unique_ptr<PL_LaptopOverlay> myLaptopOverlay;
};
