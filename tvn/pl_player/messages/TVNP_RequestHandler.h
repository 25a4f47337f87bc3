// TVNP_RequestHandler: the in-game screen of the GUI "Request": one button
// a request type ("myButton_Sorry" to "myButton_WriteToPos", in type order)
// and the list of the local team's tactical aids
// ("myMultiColumnTextList_TAs"), shown and hidden by "myButton_TAs". A type
// that persists is selected in the request model and the screen closes, so
// that the user places the request with the mouse; another type is sent at
// once. A double click on a tactical aid selects the tactical-aid request
// with that aid. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <functional>
#include <string>
#include <vector>

class QG_Button;
class QG_MultiColumnTextList;
class TVNP_Request;

class TVNP_RequestHandler : public QG_Handler
{
public:
	// One tactical aid of the local team: its name and support id.
	struct TacticalAid
	{
		std::u16string myName;
		u32 mySupportId = 0;
	};
	struct Links
	{
		std::function<std::vector<TacticalAid>()> myTeamTacticalAids;
		std::function<bool()> myPointerBusy;
		std::function<void()> myCancelWorldMouseInput;
	};

	TVNP_RequestHandler(QG_Manager* aManager, TVNP_Request& aModel, Links someLinks);
	~TVNP_RequestHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	bool IsListShown() const { return myListShownFlag; }

private:
	void PrivFillList();

	TVNP_Request& myModel;
	Links myLinks;
	bool myInitialisedFlag = false;
	QG_Button* myButtons[14] = {};
	QG_MultiColumnTextList* myList = nullptr;
	bool myListShownFlag = false;
	// The last press on a list row (its index and time), for the double click.
	s32 myLastRowPressed = -1;
	f32 myLastRowPressTime = -1.0f;
};
