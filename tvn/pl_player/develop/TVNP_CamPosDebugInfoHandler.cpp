/*
 * Keeps a list of stored camera positions, each a record cloned from a template with a description
 * and a fixed flag, and lets the user page through them in a GUI that moves the camera along.
 * Create compiles the record type and reads the earlier list, HandleEvent and OnKeys drive the
 * changes, and the destructor writes the list back. myCurrentIndex counts only the records that
 * the two show flags let through, so it means something else once a flag or a record changes.
 * Typed text stays in the description box until PrivCommitDescription stores it under that index;
 * hence steps that move the index or change the filter commit first, while deleting drops the
 * edit.
 */
#include "TVNP_CamPosDebugInfoHandler.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QF_File.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "ZadivNameSpace.h"
#include "ZadivCompiler.h"
#include "ZadivType.h"
#include "ZadivTypeManager.h"

#include <cstdio>
#include <cstdlib>

namespace
{
	const char* const locTypeFile = "types/camposdebuginfo.zadiv";
	const char* const locRecordType = "CamPosDebugInfo";
	const char* const locListName = "CameraPosDebugInfo.zadiv";

	// The widgets of the "CamPosDebugInfo" GUI.
	const char* const locDescription = "myDescription";
	const char* const locStatus = "myStatusText";
	const char* const locFixed = "myFixedCheckBox";
	const char* const locFirst = "myFirstButton";
	const char* const locPrevious = "myPreviousButton";
	const char* const locNext = "myNextButton";
	const char* const locLast = "myLastButton";
	const char* const locAdd = "myAddButton";
	const char* const locDelete = "myDeleteButton";
	const char* const locMark = "myMarkButton";
	const char* const locShowFixed = "myShowFixedCheckBox";
	const char* const locShowUnfixed = "myShowUnfixedCheckBox";

	// Events name their widget by the hash of its name, so HandleEvent compares against this
	// rather than against strings.
	s32 locId(const char* aName)
	{
		return s32(QC_HashString(aName));
	}

	// A record without the member, or with text that is no number, counts as not fixed. The cast
	// serves the lookup only; nothing is written.
	bool locIsFixed(const ZadivType* aRecord)
	{
		ZadivType* record = const_cast<ZadivType*>(aRecord);
		const char* value = record->GetMemberValue("myConsideredToBeFixedFlag");
		return value && std::atoi(value) != 0;
	}

	f32 locDecimal(ZadivType* aRecord, const char* aMember)
	{
		const char* value = aRecord->GetMemberValue(aMember);
		return value ? f32(std::atof(value)) : 0.0f;
	}

	bool locSetMember(ZadivType* aRecord, const char* aMember, const char* aValue)
	{
		ZadivType* member = aRecord->GetMember(aMember);
		return member && member->SetValue(aValue);
	}

	// The report text takes two whole numbers; a text with any other
	// conversion is shown as written.
	bool locIsTwoNumberFormat(const char16_t* aFormat)
	{
		// The caller passes exactly two integers, so a conversion such as "%s" would read a number
		// as a pointer. "%d of %d (100%%)" passes; "%5d", a third "%d" and a '%' at the very end
		// fail, the last because the terminator is not 'd', which also stops the scan from running
		// past the end.
		s32 numbers = 0;
		for (const char16_t* c = aFormat; *c; ++c)
		{
			if (*c != u'%')
				continue;
			++c;
			if (*c == u'%')
				continue;
			if (*c != u'd' || ++numbers > 2)
				return false;
		}
		return true;
	}

	void locSetEnabled(QG_Widget* aWidget, bool anEnabledFlag)
	{
		if (aWidget)
			aWidget->SetState(anEnabledFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	}
}

TVNP_CamPosDebugInfoHandler* TVNP_CamPosDebugInfoHandler::Create(
	QG_Manager* aManager, const Ice* aData, const char* aListFolder, Links aLinks)
{
	// Held by a unique_ptr until the end, so a failed return deletes the handler. Its list is
	// still null at that point, and PersistZadiv then writes nothing. On success the caller
	// receives the ownership.
	std::unique_ptr<TVNP_CamPosDebugInfoHandler> handler(
		new TVNP_CamPosDebugInfoHandler(aManager, aData, aListFolder, std::move(aLinks)));
	ZadivTypeManager types;
	if (!ZadivTypeManager::Compile(types, locTypeFile))
	{
		QC_ERROR("Failed to read the camera debug info record type ('%s')", locTypeFile);
		return nullptr;
	}
	ZadivType* prototype = types.FindType(locRecordType);
	if (!prototype)
	{
		QC_ERROR("Failed to read the camera debug info record type ('%s')", locTypeFile);
		return nullptr;
	}
	// The handler needs a clone of its own, which AddCurrentPosition copies for each new record,
	// because the type manager is local to this function.
	handler->myTemplate.reset(prototype->CloneAs("myTemplate"));

	// An earlier session's list is read back; a damaged one is left alone
	// on disk (it is overwritten only once a position is stored).
	handler->myList = std::make_unique<ZadivNameSpace>();
	const std::string listFile = handler->GetListFile();
	if (!listFile.empty() && QF_File::GetFileInfo(listFile.c_str()))
	{
		if (!ZadivCompiler::Compile(*handler->myList, listFile.c_str(), nullptr))
		{
			QC_ERROR("Failed to read camera debug info list ('%s')", listFile.c_str());
			// A failed read may have filled part of the list; a fresh one drops that remainder.
			handler->myList = std::make_unique<ZadivNameSpace>();
		}
	}
	// A new list must name the file that defines its records' type. One read from disk normally
	// brings that line along, and the test keeps it from being added again at each start.
	if (handler->myList->GetNumIncludedFiles() == 0)
		handler->myList->AddIncludedFile(locTypeFile);
	handler->myNextRecordNumber = handler->myList->GetNumInstances();
	return handler.release();
}

TVNP_CamPosDebugInfoHandler::TVNP_CamPosDebugInfoHandler(
	QG_Manager* aManager, const Ice* aData, const char* aListFolder, Links aLinks)
	: QG_Handler(aManager, "CamPosDebugInfo")
	, myData(aData)
	, myListFolder(aListFolder ? aListFolder : "")
	, myLinks(std::move(aLinks))
{
	// Data files name folders with either separator.
	for (char* c = myListFolder.GetBuffer(); c && *c; ++c)
	{
		if (*c == '\\')
			*c = '/';
	}
}

TVNP_CamPosDebugInfoHandler::~TVNP_CamPosDebugInfoHandler()
{
	// Committing comes first so that the last edit is in the written file. With an edit pending
	// this reads the description box, so the GUI's widgets must still exist when the handler is
	// deleted.
	PrivCommitDescription();
	PersistZadiv();
}

// An empty result means there is no place for the list: Create then reads nothing and PersistZadiv
// writes nothing.
std::string TVNP_CamPosDebugInfoHandler::GetListFile() const
{
	if (myListFolder.IsEmpty())
		return std::string();
	return std::string(myListFolder.GetText()) + "/" + locListName;
}

s32 TVNP_CamPosDebugInfoHandler::GetRecordCount() const
{
	return myList ? myList->GetNumInstances() : 0;
}

s32 TVNP_CamPosDebugInfoHandler::GetVisibleCount() const
{
	s32 count = 0;
	for (const ZadivType* record : myList->GetInstances())
		count += PrivIsVisible(record) ? 1 : 0;
	return count;
}

// The index counts all records in list order, hidden ones included, unlike myCurrentIndex. Out of
// range gives null.
const char* TVNP_CamPosDebugInfoHandler::GetRecordValue(s32 anIndex, const char* aMember) const
{
	if (anIndex < 0)
		return nullptr;
	s32 index = 0;
	for (ZadivType* record : myList->GetInstances())
	{
		if (index++ == anIndex)
			return record->GetMemberValue(aMember);
	}
	return nullptr;
}

bool TVNP_CamPosDebugInfoHandler::PrivIsVisible(const ZadivType* aRecord) const
{
	return locIsFixed(aRecord) ? myShowFixedFlag : myShowUnfixedFlag;
}

// Turns an index among the shown records into a record. With A fixed, B unfixed and C fixed, and
// unfixed ones hidden, index 1 gives C. -1, the value for "no entry", and an index past the end
// give null.
ZadivType* TVNP_CamPosDebugInfoHandler::PrivVisibleRecord(s32 anIndex) const
{
	if (anIndex < 0)
		return nullptr;
	s32 visible = 0;
	for (ZadivType* record : myList->GetInstances())
	{
		if (!PrivIsVisible(record))
			continue;
		if (visible++ == anIndex)
			return record;
	}
	return nullptr;
}

// The reverse of PrivVisibleRecord; -1 when the record is hidden or not in the list. Only
// addresses are compared.
s32 TVNP_CamPosDebugInfoHandler::PrivVisibleIndexOf(const ZadivType* aRecord) const
{
	s32 visible = 0;
	for (const ZadivType* record : myList->GetInstances())
	{
		if (!PrivIsVisible(record))
			continue;
		if (record == aRecord)
			return visible;
		++visible;
	}
	return -1;
}

bool TVNP_CamPosDebugInfoHandler::PrivBindWidgets()
{
	if (!myGui)
		return false;
	myDescriptionBox = myGui->GetWidget<QG_TextInput>(locDescription, false);
	myStatusText = myGui->GetWidget<QG_TextLabel>(locStatus, false);
	myFixedBox = myGui->GetWidget<QG_CheckBox>(locFixed, false);
	myFirstButton = myGui->GetWidget<QG_Button>(locFirst, false);
	myPreviousButton = myGui->GetWidget<QG_Button>(locPrevious, false);
	myNextButton = myGui->GetWidget<QG_Button>(locNext, false);
	myLastButton = myGui->GetWidget<QG_Button>(locLast, false);
	myAddButton = myGui->GetWidget<QG_Button>(locAdd, false);
	myDeleteButton = myGui->GetWidget<QG_Button>(locDelete, false);
	myMarkButton = myGui->GetWidget<QG_Button>(locMark, true);
	myShowFixedBox = myGui->GetWidget<QG_CheckBox>(locShowFixed, false);
	myShowUnfixedBox = myGui->GetWidget<QG_CheckBox>(locShowUnfixed, false);
	// The mark button is left out of the test because the handler works without it; HandleEvent
	// checks for it before use.
	return myDescriptionBox && myStatusText && myFixedBox && myFirstButton && myPreviousButton && myNextButton &&
		myLastButton && myAddButton && myDeleteButton && myShowFixedBox && myShowUnfixedBox;
}

bool TVNP_CamPosDebugInfoHandler::Deactivate()
{
	PrivCommitDescription();
	// Focus is dropped only when this box has it, which leaves another widget's focus alone.
	if (myDescriptionBox && myManager->IsFocusWidget(myDescriptionBox))
		myManager->DropFocus(myDescriptionBox);
	return true;
}

// OnKeys relies on this to leave minus and plus to the text while the user is typing a
// description.
bool TVNP_CamPosDebugInfoHandler::IsEditingDescription() const
{
	return myGui && myGui->myActiveFlag && myDescriptionBox && myManager->IsFocusWidget(myDescriptionBox) &&
		myDescriptionBox->HasFocus();
}

// Stores the box's text in the record that myCurrentIndex names under the present filter. Call it
// before changing the index, a show flag or a record's fixed flag, or the text can land in a
// different record.
void TVNP_CamPosDebugInfoHandler::PrivCommitDescription()
{
	if (!myDescriptionEditedFlag)
		return;
	myDescriptionEditedFlag = false;
	myListChangedFlag = true;
	ZadivType* record = PrivVisibleRecord(myCurrentIndex);
	if (!record || !myDescriptionBox)
		return;
	QC_Str<char> text;
	QC_WideToUtf8(text, myDescriptionBox->GetText() ? myDescriptionBox->GetText() : u"");
	// One line in the file: line breaks as "\n", and "//" (a comment to the
	// data language) as two backslashes.
	std::string stored;
	const std::string raw = text.GetText() ? text.GetText() : "";
	// Carriage returns are dropped, so a CR LF pair becomes a single "\n" of two characters.
	for (char c : raw)
	{
		if (c == '\n')
			stored += "\\n";
		else if (c != '\r')
			stored += c;
	}
	// The search goes on behind each replaced pair: of three slashes in a row the first two become
	// backslashes and the third stays.
	for (std::string::size_type at = stored.find("//"); at != std::string::npos; at = stored.find("//", at + 2))
		stored.replace(at, 2, "\\\\");
	// An empty description is kept as one space, the same value a new record starts with.
	if (stored.empty())
		stored = " ";
	(void)locSetMember(record, "myDescription", stored.c_str());
}

void TVNP_CamPosDebugInfoHandler::PrivSetStatus(s32 aNumber, s32 aCount)
{
	if (!myStatusText)
		return;
	// The format comes from the game's data, so it is checked before numbers are put in; without
	// one, the second of seven entries reads "2 / 7".
	const char16_t* format = Ice::GetMemberValueLocString(myData, "myStatus.myCamPosDebugInfoReport", Ice::FAIL_SILENT);
	if (!format)
		format = u"%d / %d";
	QC_Str<char16_t> text;
	if (locIsTwoNumberFormat(format))
		text.Format(format, aNumber, aCount);
	else
		text = format;
	myStatusText->SetText(text.GetText());
}

void TVNP_CamPosDebugInfoHandler::PrivShowEntry(s32 anIndex)
{
	// The index is kept even when the widgets cannot be bound, so the entry is known once the GUI
	// is there.
	myCurrentIndex = anIndex;
	if (!myDescriptionBox && !PrivBindWidgets())
		return;
	const s32 visibleCount = GetVisibleCount();
	ZadivType* record = PrivVisibleRecord(anIndex);
	if (anIndex < 0 || !record)
	{
		myDescriptionBox->Clear();
		PrivSetStatus(0, 0);
		for (QG_Widget* widget : { static_cast<QG_Widget*>(myFirstButton), static_cast<QG_Widget*>(myPreviousButton),
				 static_cast<QG_Widget*>(myNextButton), static_cast<QG_Widget*>(myLastButton),
				 static_cast<QG_Widget*>(myDeleteButton), static_cast<QG_Widget*>(myFixedBox) })
			locSetEnabled(widget, false);
		// With nothing visible the two filter boxes stay usable as long as any record exists,
		// since they are the way to bring hidden records back.
		const bool anyFlag = GetRecordCount() > 0;
		locSetEnabled(myShowFixedBox, anyFlag);
		locSetEnabled(myShowUnfixedBox, anyFlag);
		return;
	}
	QC_Str<char16_t> description;
	QC_Utf8ToWide(description, record->GetMemberValue("myDescription") ? record->GetMemberValue("myDescription") : "");
	myDescriptionBox->SetText(description.GetText());
	// The index starts at 0 and the status at 1. With four visible records, index 0 shows 1 of 4
	// and disables First and Previous; index 3 shows 4 of 4 and disables Next and Last.
	PrivSetStatus(anIndex + 1, visibleCount);
	locSetEnabled(myFirstButton, anIndex >= 1);
	locSetEnabled(myPreviousButton, anIndex >= 1);
	locSetEnabled(myNextButton, anIndex < visibleCount - 1);
	locSetEnabled(myLastButton, anIndex < visibleCount - 1);
	const bool fixedFlag = locIsFixed(record);
	locSetEnabled(myFixedBox, true);
	myFixedBox->SetChecked(fixedFlag);
	// Only a record marked as fixed can be deleted.
	locSetEnabled(myDeleteButton, fixedFlag);
	locSetEnabled(myShowFixedBox, true);
	locSetEnabled(myShowUnfixedBox, true);
	// Bringing the boxes in line with the flags matters to HandleEvent, which takes a difference
	// between the two as a click.
	myShowFixedBox->SetChecked(myShowFixedFlag);
	myShowUnfixedBox->SetChecked(myShowUnfixedFlag);
}

void TVNP_CamPosDebugInfoHandler::PrivGoToEntry(s32 anIndex)
{
	ZadivType* record = PrivVisibleRecord(anIndex);
	if (!record || !myLinks.mySetCamera)
		return;
	const QC_Vector3f position(
		locDecimal(record, "myPos.myX"), locDecimal(record, "myPos.myY"), locDecimal(record, "myPos.myZ"));
	// The two angles must keep the order in which AddCurrentPosition stores them: x first, then z.
	const f32 angles[2] = { locDecimal(record, "myOri.x"), locDecimal(record, "myOri.z") };
	myLinks.mySetCamera(position, angles);
}

// Keeps showing the same record after a filter or fixed flag change, at its new index. If it is
// now hidden, the first visible record takes its place, and -1 is shown when none is left.
void TVNP_CamPosDebugInfoHandler::PrivReshow(const ZadivType* aRecord)
{
	s32 index = aRecord ? PrivVisibleIndexOf(aRecord) : -1;
	if (index < 0 && GetVisibleCount() > 0)
		index = 0;
	PrivShowEntry(index);
}

bool TVNP_CamPosDebugInfoHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myDescriptionBox && !PrivBindWidgets())
		return true;
	const s32 before = myCurrentIndex;
	// Kept for a comparison of addresses at the end; the record itself may be deleted by then and
	// must not be read through this pointer.
	const ZadivType* beforeRecord = PrivVisibleRecord(before);
	const s32 widget = anEvent.myWidgetId;
	if ((anEvent.myFlags & QG_Event::FLAG_CHANGE_NOTIFY) && widget == locId(locDescription))
		myDescriptionEditedFlag = true;
	if (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN)
	{
		ZadivType* current = PrivVisibleRecord(myCurrentIndex);
		// A check box changes its state when the button comes up: it is
		// acted on when its state differs from what it shows.
		if (widget == locId(locFixed) && current && myFixedBox->IsChecked() != locIsFixed(current))
		{
			// Must come before the flag is set: ticking Fixed while fixed records are hidden takes
			// this record out of the visible ones, and the index would then name its neighbour.
			PrivCommitDescription();
			(void)locSetMember(current, "myConsideredToBeFixedFlag", myFixedBox->IsChecked() ? "1" : "0");
			myListChangedFlag = true;
			PrivReshow(current);
		}
		else if (widget == locId(locShowFixed) && myShowFixedBox->IsChecked() != myShowFixedFlag)
		{
			PrivCommitDescription();
			myShowFixedFlag = myShowFixedBox->IsChecked();
			PrivReshow(current);
		}
		else if (widget == locId(locShowUnfixed) && myShowUnfixedBox->IsChecked() != myShowUnfixedFlag)
		{
			PrivCommitDescription();
			myShowUnfixedFlag = myShowUnfixedBox->IsChecked();
			PrivReshow(current);
		}
		else if ((anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN) != 0)
		{
			const s32 visibleCount = GetVisibleCount();
			if (widget == locId(locDelete) && current)
			{
				// The pending text belongs to the record being deleted; left pending, it would
				// later be written to whichever record takes over the index.
				myDescriptionEditedFlag = false;
				(void)myList->DeleteInstance(current);
				myListChangedFlag = true;
				// Shows the record before the deleted one: index 3 goes to 2. From index 0 it
				// stays at 0, now the following record, or becomes -1 when no visible one is left.
				s32 index = myCurrentIndex - 1;
				if (index < 0 && GetVisibleCount() > 0)
					index = 0;
				PrivShowEntry(index);
			}
			else if (widget == locId(locFirst))
			{
				PrivCommitDescription();
				PrivShowEntry(visibleCount > 0 ? 0 : -1);
			}
			else if (widget == locId(locPrevious))
			{
				PrivCommitDescription();
				PrivShowEntry(myCurrentIndex - 1);
			}
			else if (widget == locId(locNext))
			{
				PrivCommitDescription();
				// Stops at the last entry; with nothing visible this comes to -1, the empty
				// display.
				PrivShowEntry(myCurrentIndex + 1 < visibleCount ? myCurrentIndex + 1 : visibleCount - 1);
			}
			else if (widget == locId(locLast))
			{
				PrivCommitDescription();
				PrivShowEntry(visibleCount - 1);
			}
			else if (widget == locId(locAdd))
				AddCurrentPosition();
			else if (widget == locId(locMark) && myMarkButton)
				myMarkButton->SetState(QG_Widget::STATE_HIDDEN);
		}
	}
	// Index and record are both tested. Deleting the first entry leaves the index at 0 but shows
	// another record, so the camera has to move although the number did not change.
	if (myCurrentIndex != before || PrivVisibleRecord(myCurrentIndex) != beforeRecord)
		PrivGoToEntry(myCurrentIndex);
	return true;
}

void TVNP_CamPosDebugInfoHandler::AddCurrentPosition()
{
	PrivCommitDescription();
	QC_Vector3f position(0.0f, 0.0f, 0.0f);
	f32 angles[2] = { 0.0f, 0.0f };
	// Without a camera nothing is stored and no record number is used up.
	if (!myLinks.myGetCamera || !myLinks.myGetCamera(position, angles))
		return;
	char name[32];
	// The number has at least four digits: 7 gives "myCamPos0007".
	std::snprintf(name, sizeof(name), "myCamPos%04d", myNextRecordNumber++);
	std::unique_ptr<ZadivType> record(myTemplate->CloneAs(name));
	char value[64];
	const struct
	{
		const char* myMember;
		f32 myValue;
	} numbers[] = { { "myPos.myX", position.x }, { "myPos.myY", position.y }, { "myPos.myZ", position.z },
		{ "myOri.x", angles[0] }, { "myOri.z", angles[1] } };
	for (const auto& number : numbers)
	{
		// Six decimals, so 12.5 becomes "12.500000". The largest f32 has 39 digits before the
		// point and still fits the buffer with its sign.
		std::snprintf(value, sizeof(value), "%f", double(number.myValue));
		(void)locSetMember(record.get(), number.myMember, value);
	}
	(void)locSetMember(record.get(), "myDescription", " ");
	(void)locSetMember(record.get(), "myConsideredToBeFixedFlag", "0");
	// A refused record is still owned here and is freed on return; only after the list has taken
	// it is the pointer released.
	if (!myList->AddInstance(record.get()))
		return;
	record.release();
	myListChangedFlag = true;
	// A new record is unfixed. If those stayed hidden it would not be counted, and the index set
	// next would name another record.
	myShowUnfixedFlag = true;
	// Relies on AddInstance placing the record at the end of the list.
	myCurrentIndex = GetVisibleCount() - 1;
	myDescriptionEditedFlag = true;
	const s32 guiId = GetGuiId();
	if (myGui && myGui->myActiveFlag)
		PrivShowEntry(myCurrentIndex);
	else
		(void)myManager->ActivateGui(guiId, QG_Event::NoGuiId());
	// Done again after activation because the widgets can be bound only once myGui exists. The
	// focus then goes to the description, so the user can type at once.
	if (myGui && (myDescriptionBox || PrivBindWidgets()))
	{
		PrivShowEntry(myCurrentIndex);
		(void)myManager->SetFocusWidget(myDescriptionBox);
	}
	if (myLinks.myMessageLine)
	{
		const char16_t* added = Ice::GetMemberValueLocString(myData, "myStatus.myCamPosDebugInfoAdded", Ice::FAIL_SILENT);
		myLinks.myMessageLine(added ? added : u"Camera position stored.");
	}
}

void TVNP_CamPosDebugInfoHandler::PersistZadiv()
{
	// An empty list is not written. This keeps a damaged file untouched after Create has replaced
	// its list with an empty one.
	if (!myList || myList->GetNumInstances() == 0)
		return;
	const std::string file = GetListFile();
	if (file.empty())
		return;
	// The folder has to exist before the list can be written into it.
	if (!QF_File::CreateFolderOf(file.c_str()))
	{
		QC_ERROR("Failed to create directory for camera debug info list ('%s')", myListFolder.GetText());
		return;
	}
	if (!myList->Write(file.c_str()))
	{
		QC_ERROR("Failed to save camera debug info list ('%s')", file.c_str());
		return;
	}
	// Reached only after a successful write, so a failed one leaves the list marked as changed.
	myListChangedFlag = false;
}

void TVNP_CamPosDebugInfoHandler::OnKeys(bool aToggleFlag, bool aStoreFlag)
{
	if (IsEditingDescription())
		return;
	// The keypad's minus and plus also type their signs, queued for the GUI
	// pass that follows: the description box the store gives the focus to
	// would take the plus as its first letter.
	if (aToggleFlag)
		myManager->DropKey(u'-');
	if (aStoreFlag)
		myManager->DropKey(u'+');
	// The toggle comes before the store. If both arrive together while the GUI is open, it closes
	// first and AddCurrentPosition opens it again at the new entry.
	if (aToggleFlag)
	{
		if (myGui && myGui->myActiveFlag)
			(void)myManager->DeactivateGui(GetGuiId());
		else if (myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId()))
			PrivShowEntry(myCurrentIndex);
	}
	if (aStoreFlag)
		AddCurrentPosition();
}
