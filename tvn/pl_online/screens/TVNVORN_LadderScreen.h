// TVNVORN_LadderScreen: what the clan ladder and the profile ladder pages of
// the online main menu share: a hundred places at a time from the server
// tracker, the top page, the page around the player's own clan or profile,
// the page holding a typed place and the page around a name found by the
// messaging service's search (limit 1). One request at a time (the running
// flag); a page's end sorts the rows by place, selects the asked-for row and
// writes the page label ("__PAGENUM__" of "__TOTALPAGES__").
//
// A page longer than a hundred places is cut there; names are shown without
// markup and without backslashes (the list's cell separator).
//
// Hidden is every widget in state 2 with the GUI still active (the main
// menu switches its pages so). Errors go to the session's error dialog with
// code 19; a test may catch them instead (SetErrorShower). Double clicks are
// two clicks on the same row within 500 ms of the online clock (QVH_Clock).
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "TVNVORN_RowClicks.h"

#include <functional>
#include <initializer_list>
#include <string>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_MultiColumnTextList;
class QG_TextInput;
class QG_TextLabel;
class QG_Widget;
struct TVNVORN_TemplateValue;

class TVNVORN_LadderScreen : public QG_Handler, public QG_IHideableScreen
{
public:
	static constexpr u32 PAGE_PLACES = 100;
	static constexpr u32 NO_PLACE = 0xFFFFFFFFu;

	using ErrorShower = std::function<void(const std::u16string&)>;
	using Opener = std::function<void(u32)>;

	// Where the community screens open a clan's or a profile's pop-up (the
	// pop-ups set them; none: nothing opens).
	static void SetClanOpener(Opener anOpener) { ourClanOpener = std::move(anOpener); }
	static void SetProfileOpener(Opener anOpener) { ourProfileOpener = std::move(anOpener); }
	static void OpenClan(u32 aClanId);
	static void OpenProfile(u32 aProfileId);
	// aValue in decimal digits, as list cells and labels show it.
	static std::u16string Number(s64 aValue);
	// The picture of aRank in the session's rank definitions (none: empty).
	static std::u16string RankIcon(const PLVORN_Client* aSession, u32 aRank);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void Hide(bool aHideFlag) override;

	// Asks for the page from aPlace (1: the top; 0 with anId: the page
	// around that clan or profile); nothing while a request runs.
	void RequestPage(u32 aPlace, u32 anId);
	// What another screen asks the ladder to show at its next showing.
	void SetRequested(u32 aPlace, u32 anId)
	{
		myRequestedPlace = aPlace;
		myRequestedId = anId;
	}
	void SetErrorShower(ErrorShower aShower) { myErrorShower = std::move(aShower); }

	bool IsHidden() const { return myHiddenFlag; }
	bool IsRunning() const { return myRunningFlag; }
	u32 GetTotal() const { return myTotal; }
	u32 GetLowest() const { return myLowest; }
	u32 GetHighest() const { return myHighest; }
	QG_MultiColumnTextList* GetList() const { return myList; }

protected:
	struct Names
	{
		const char* myGuiName;
		const char* myNameInput;
		u32 myNameLimit;
		const char* myOwnButton;
		bool myGoOnReturnFlag;
	};

	TVNVORN_LadderScreen(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts, const Names& aNames,
		std::u16string& aPageTemplate);
	~TVNVORN_LadderScreen() override;

	// What each ladder does its own way.
	virtual void PrivSetColumns() = 0;
	virtual bool PrivSend(u32 aPlace, u32 anId) = 0;
	virtual void PrivForgetPage() = 0;
	// Sends the name search (mySearchingFlag set; cleared when it cannot go).
	virtual void PrivStartSearch(const std::u16string& aName) = 0;
	// Before the page around a found name is asked for.
	virtual void PrivOnMatch() {}
	virtual void PrivOnShown() = 0;
	virtual void PrivNoSearch() {}
	virtual u32 PrivRowId(s32 aRow) const = 0;
	virtual void PrivOpenRow(s32 aRow) = 0;
	virtual void PrivMissingRow() = 0;
	virtual void PrivAfterPage() {}
	// After the label: the index of the page shown (from 0).
	virtual void PrivAfterLabel(u32) {}
	// Whether a typed place picks its row on the page.
	virtual bool PrivPlaceSelects(u32 aPlace) const = 0;
	virtual void PrivOnChosen(s32) {}
	virtual void PrivOnHidden() {}
	virtual void PrivBeforeButtons() {}
	virtual u32 PrivOwnId() const = 0;
	virtual void PrivUpdateButtons() = 0;
	virtual void PrivOnListClick(s32) {}
	virtual bool PrivHandleOwnEvent(QG_Event&) { return false; }

	// A row of the page at aPlace: the ladder's total and the range of
	// places seen follow it; false once the page holds a hundred rows.
	bool PrivAcceptPlace(u32 aPlace, u32 aTotal);
	// The name search's match (the first one counts): the page around it.
	void PrivSearchMatch(u32 anId);
	// The name search's end: aNotFoundKey's message when nothing matched.
	void PrivSearchEnd(const char* aNotFoundKey);
	// The page's end: running cleared, rows sorted, the row asked for
	// selected, the label written, the requests forgotten.
	void PrivEndPage();
	void PrivShowError(const char* aKey, std::initializer_list<TVNVORN_TemplateValue> aValues = {});
	const char16_t* PrivText(const char* aKey) const;
	bool PrivTrackerExists() const;
	static bool PrivPressed(const QG_Event& anEvent, const QG_Widget* aWidget);
	static void PrivSetEnabled(QG_Widget* aWidget, bool anEnabledFlag);
	static bool PrivHasText(const QG_TextInput* anInput);
	// aText without markup and backslashes.
	static std::u16string PrivCleanName(const char16_t* aText);

	PLVORN_Client* mySession;
	const Ice* myTexts;
	Names myNames;
	std::u16string& myPageTemplate;

	QG_TextInput* myPlaceInput = nullptr;
	QG_TextInput* myNameInput = nullptr;
	QG_Button* myGoButton = nullptr;
	QG_Button* myTopButton = nullptr;
	QG_Button* myOwnButton = nullptr;
	QG_Button* myPreviousButton = nullptr;
	QG_Button* myNextButton = nullptr;
	QG_Button* myViewButton = nullptr;
	QG_TextLabel* myPageLabel = nullptr;
	QG_MultiColumnTextList* myList = nullptr;

	u32 myTotal = 0;
	u32 myLowest = NO_PLACE;
	u32 myHighest = 0;
	u32 myRowsReceived = 0;
	u32 myRequestedPlace = 0;
	u32 myRequestedId = 0;
	bool myRunningFlag = false;
	bool myWidgetsFlag = false;
	bool myHiddenFlag = true;
	bool myShownOnceFlag = false;
	bool mySearchingFlag = false;
	bool myMatchFoundFlag = false;

private:
	bool PrivInit();
	void PrivGo();
	void PrivClick(s32 aRow);

	ErrorShower myErrorShower;
	static Opener ourClanOpener;
	static Opener ourProfileOpener;
	TVNVORN_RowClicks myClicks;
};
