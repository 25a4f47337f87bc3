// TVNVORN_SearchScreen: what the clan search and the profile search share:
// a search text of at least two characters, one search at a time through
// the messaging service (100 results at most; more are not listed), the
// matches listed with their id as row data, the not-found message when the
// service found none, a tab to the other search, and the pop-up of a match
// (the view button or two quick clicks on its row) through
// TVNVORN_LadderScreen::OpenClan / OpenProfile. Names are listed without
// markup and without backslashes (the list's cell separator).
//
// Results stay listed until the next search; leaving the screen while it
// searches stops its listening. Errors go to the session's error dialog with
// code 19; a test may catch them instead (SetErrorShower). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_RowClicks.h"

#include <functional>
#include <string>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_MultiColumnTextList;
class QG_TextInput;
class QG_Widget;

class TVNVORN_SearchScreen : public QG_Handler
{
public:
	static constexpr u32 RESULT_LIMIT = 100;

	using ErrorShower = std::function<void(const std::u16string&)>;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// Starts a search with the typed text; nothing while one runs.
	void OnFindButton();
	void SetErrorShower(ErrorShower aShower) { myErrorShower = std::move(aShower); }
	bool IsSearching() const { return mySearchingFlag; }
	QG_MultiColumnTextList* GetList() const { return myList; }

protected:
	struct Names
	{
		const char* myGuiName;
		const char* myInput;
		u32 myLimit;
		const char* myFindButton;
		const char* myTabButton;
		const char* myOtherGui;
		const char* myNotFoundKey;
	};

	TVNVORN_SearchScreen(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts, const Names& aNames);

	virtual void PrivSetColumns() {}
	virtual void PrivSend(const std::u16string& aText) = 0;
	virtual void PrivStopListening() = 0;
	virtual void PrivOpen(u32 anId) = 0;

	// A match's row; nothing once a hundred are listed or when no search runs.
	void PrivAddRow(const std::u16string& aText, u32 anId);
	// The end of the results.
	void PrivEnd(bool aFoundFlag);

	PLVORN_Client* mySession;
	const Ice* myTexts;
	Names myNames;
	QG_MultiColumnTextList* myList = nullptr;
	QG_TextInput* myInput = nullptr;
	QG_Button* myFindButton = nullptr;
	QG_Button* myViewButton = nullptr;
	QG_Button* myCancelButton = nullptr;
	QG_Button* myTabButton = nullptr;
	bool mySearchingFlag = false;
	bool myWidgetsFlag = false;

private:
	bool PrivInit();
	bool PrivCanFind() const;
	void PrivOpenRow(s32 aRow);

	ErrorShower myErrorShower;
	TVNVORN_RowClicks myClicks;
};
