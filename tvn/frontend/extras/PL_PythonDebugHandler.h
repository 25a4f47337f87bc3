// PL_PythonDebugHandler: the script debug screen "PythonDebug", an overlay
// listing the last 100 debug text lines printed during a match. The debug
// renderers hand every printed line to AddLine; "pythondebugtoggle" shows
// and hides the screen through Toggle. The history is kept whether the
// screen is shown or not, for the screen set's whole life.
//
// Main thread only.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"

#include <deque>
#include <string>

class PL_PythonDebugHandler : public QG_Handler
{
public:
	static constexpr size_t MAX_LINES = 100;

	explicit PL_PythonDebugHandler(const PL_FrontEndContext& aContext);
	~PL_PythonDebugHandler() override;

	// The handler of the screen set now alive; null without one.
	static PL_PythonDebugHandler* GetInstance() { return ourInstance; }

	// Shows the screen when hidden and hides it when shown; the new state.
	bool Toggle();
	// Keeps a copy of aText (null counts as empty), dropping the oldest
	// lines beyond MAX_LINES, and lists the history when shown.
	void AddLine(const char16_t* aText);
	bool IsShown() const { return myIsShownFlag; }
	const std::deque<std::u16string>& GetHistory() const { return myHistory; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;

private:
	void PrivRefreshHistory();

	static inline PL_PythonDebugHandler* ourInstance = nullptr;
	std::deque<std::u16string> myHistory;
	bool myIsShownFlag = false;
};
