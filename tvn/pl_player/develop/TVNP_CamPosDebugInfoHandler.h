// TVNP_CamPosDebugInfoHandler: the map testers' screen "CamPosDebugInfo".
// The tester stores the main camera's position with a short description of
// a problem seen there, steps through the stored positions (the camera jumps
// to each), marks them fixed and deletes fixed ones. The list lives in
// "CameraPosDebugInfo.zadiv" in the map's grounded meta data folder, one
// record a position ("types/camposdebuginfo.zadiv"), so that it survives
// between sessions and can be handed to the map makers.
//
// The view makes the screen with the other in-game screens; its two keys
// (numeric keypad minus shows or hides it, plus stores the camera's
// position) work only with the command-line option "camposdebuginfo" and
// never while the description is being edited. Main thread only.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QG_Handler.h"

#include <functional>
#include <memory>
#include <string>

class QG_Button;
class QG_CheckBox;
class QG_TextInput;
class QG_TextLabel;
class ZadivNameSpace;
class ZadivType;
class Ice;

class TVNP_CamPosDebugInfoHandler : public QG_Handler
{
public:
	// What the screen needs of the view: the main camera's pose (false when
	// there is no camera), moving it, and a message line to the local player.
	struct Links
	{
		std::function<bool(QC_Vector3f& aPosition, f32 (&anAngles)[2])> myGetCamera;
		std::function<void(const QC_Vector3f& aPosition, const f32 (&anAngles)[2])> mySetCamera;
		std::function<void(const char16_t* aLine)> myMessageLine;
	};

	// aData holds the status texts ("myStatus.myCamPosDebugInfoReport",
	// "myStatus.myCamPosDebugInfoAdded"); aListFolder is the map's grounded
	// meta data folder (empty: the list is kept in memory only). An existing
	// list file there is read. Null when the record type cannot be read.
	static TVNP_CamPosDebugInfoHandler* Create(QG_Manager* aManager, const Ice* aData, const char* aListFolder, Links aLinks);
	// Commits the description, saves the list, unregisters.
	~TVNP_CamPosDebugInfoHandler() override;

	// Accepts: a refusal would keep the screen from ever showing.
	bool Activate() override { return true; }
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

	// The GUI is shown and the description box has the keyboard focus.
	bool IsEditingDescription() const;
	// Stores the main camera's position as a new, unfixed record.
	void AddCurrentPosition();
	// Saves the list when it holds records; failures are logged and the
	// list stays in memory.
	void PersistZadiv();
	// The two keys of the screen (keypad minus shows or hides it, keypad
	// plus stores the position); the view calls it with the keys that went
	// down this frame, and only under "camposdebuginfo".
	void OnKeys(bool aToggleFlag, bool aStoreFlag);

	// Read access for the view's tests.
	s32 GetRecordCount() const;
	s32 GetVisibleCount() const;
	s32 GetCurrentIndex() const { return myCurrentIndex; }
	// The member of the i-th record of the whole list ("myDescription",
	// "myPos.myX", ...), or null.
	const char* GetRecordValue(s32 anIndex, const char* aMember) const;
	std::string GetListFile() const;

private:
	TVNP_CamPosDebugInfoHandler(QG_Manager* aManager, const Ice* aData, const char* aListFolder, Links aLinks);

	// Finds the widgets of the bound GUI; false when one is missing.
	bool PrivBindWidgets();
	void PrivCommitDescription();
	void PrivShowEntry(s32 anIndex);
	void PrivGoToEntry(s32 anIndex);
	// The visible index of a record of the list, or -1.
	s32 PrivVisibleIndexOf(const ZadivType* aRecord) const;
	ZadivType* PrivVisibleRecord(s32 anIndex) const;
	bool PrivIsVisible(const ZadivType* aRecord) const;
	// After a filter or fixed change: aRecord's visible index, or 0 when it
	// is hidden and others are visible.
	void PrivReshow(const ZadivType* aRecord);
	void PrivSetStatus(s32 aNumber, s32 aCount);

	const Ice* myData;
	QC_Str<char> myListFolder;
	Links myLinks;
	std::unique_ptr<ZadivNameSpace> myList;
	std::unique_ptr<ZadivType> myTemplate;
	s32 myNextRecordNumber = 0;
	s32 myCurrentIndex = -1;
	bool myShowFixedFlag = false;
	bool myShowUnfixedFlag = true;
	bool myDescriptionEditedFlag = false;
	bool myListChangedFlag = false;

	QG_TextInput* myDescriptionBox = nullptr;
	QG_TextLabel* myStatusText = nullptr;
	QG_CheckBox* myFixedBox = nullptr;
	QG_Button* myFirstButton = nullptr;
	QG_Button* myPreviousButton = nullptr;
	QG_Button* myNextButton = nullptr;
	QG_Button* myLastButton = nullptr;
	QG_Button* myAddButton = nullptr;
	QG_Button* myDeleteButton = nullptr;
	QG_Button* myMarkButton = nullptr;
	QG_CheckBox* myShowFixedBox = nullptr;
	QG_CheckBox* myShowUnfixedBox = nullptr;
};
