// TVNP_SaveReplayHandler: the dialog that saves the recording of the match
// that just ended ("SaveReplay": a name input, Save and Cancel). Opening it
// proposes the replay folder's next free "demoNN.tvndemo"; Save (or Enter)
// saves the replay under the match title, Cancel closes without saving, and
// closing it any other way, or destroying it with the dialog unanswered,
// saves the replay once. The typed name is only shown.
//
// Open it with TVNP_SaveReplayHandler::Open (the game-end screen and the UI
// handler do at the end of a recorded match). The recorder is the player
// view's and not owned: the view drops it (DropRecorder) before the recorder
// goes; after that nothing is saved. Main thread only.
#pragma once

#include "QG_Handler.h"

#include <functional>
#include <string>

class QG_Button;
class QG_Manager;
class QG_TextInput;
class PLP_DemoRecorder;

class TVNP_SaveReplayHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "SaveReplay";

	// aRecorder: the match's recorder (may be null: nothing to save).
	TVNP_SaveReplayHandler(QG_Manager* aManager, PLP_DemoRecorder* aRecorder);
	// Saves a replay whose dialog was never answered (Deactivate).
	~TVNP_SaveReplayHandler() override;

	// Activates the GUI "SaveReplay" through aManager; false when it cannot.
	static bool Open(QG_Manager* aManager);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;

	// The recorder goes: nothing is saved afterwards.
	void DropRecorder() { myRecorder = nullptr; }
	bool IsFinished() const { return myFinishedFlag; }

	// The match title the replay is saved under (the view's broadcast
	// title); "Unknown" when unset.
	std::function<std::u16string()> myMatchTitle;

private:
	bool PrivLookUpWidgets();
	// Saves through the recorder; false (logged) on failure.
	bool PrivSave();
	void PrivClose(QG_Event& anEvent);

	bool myWidgetsFoundFlag = false;
	bool myFinishedFlag = true;
	QG_TextInput* myNameInput = nullptr;
	QG_Button* mySaveButton = nullptr;
	QG_Button* myCancelButton = nullptr;
	PLP_DemoRecorder* myRecorder;
};
