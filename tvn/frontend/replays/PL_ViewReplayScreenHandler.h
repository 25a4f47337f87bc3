// PL_ViewReplayScreenHandler: the replay list "ViewReplay". It lists the
// replays (".tvndemo") of the user's replay folder, plays the selected one
// and deletes one after the question "myPopupBoxes.myDeleteReplay".
//
// The list fills gradually: activation collects the folder's file names
// (sorted by name), and each frame reads the header of one of them
// (PL_ReplayHeader, only the file's first pages). A line reads
// "<replay name> - <save name>(<m>m<s>s) - [<file name>]"; a replay of a
// newer file version is grey and cannot be played. Playing hands the path
// to the navigator (its text), sets play type 2 and posts
// EVENT_SET_REPLAY_STATE.
//
// Owned by the screen set; main thread only. A missing widget fails
// Activate; a missing replay folder is logged and fails it too.
#pragma once

#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

#include <string>
#include <vector>

class QG_Button;
class QG_TextList;
struct PL_FrontEndContext;

class PL_ViewReplayScreenHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	enum : u32
	{
		// The line colour of a replay that cannot be played (ARGB).
		UNPLAYABLE_COLOUR = 0xff888888,
	};

	explicit PL_ViewReplayScreenHandler(const PL_FrontEndContext& aContext);
	~PL_ViewReplayScreenHandler() override;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	// Reads the header of one pending file.
	bool Update() override;
	void OnQuestionResponse(s32 aKind) override;

	// Collects the folder's file names anew and empties the list; false
	// (logged) without a replay folder.
	bool UpdateList();
	// Files still to be read (tests).
	s32 GetPendingCount() const { return s32(myPendingFiles.size()); }

private:
	void PrivUpdateButtons();
	// The selected line's path when the line is playable / exists; null
	// otherwise.
	const std::string* PrivSelectedPath(bool aPlayableFlag) const;

	const PL_FrontEndContext& myContext;
	std::string myFolder;
	std::vector<std::string> myPendingFiles;
	QG_Button* myViewButton = nullptr;
	QG_Button* myDeleteButton = nullptr;
	QG_TextList* myReplayList = nullptr;
	std::vector<std::string> myReplayPaths;
};
