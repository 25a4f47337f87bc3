/*
 * Keeps owned messages in order of arrival, with one position that readers step through. AddItem
 * appends and, when nothing is current, moves the position to the new item; GetCurrent reads
 * there, and Next advances until it passes the end and sets -1. Whatever deletes the items also
 * sets the position to -1, so no reader is led to a deleted item.
 */
#include "PLCO_OptionList.h"

PLCO_OptionList* PLCO_OptionList::ourInstance = nullptr;

namespace
{
	const s32 locInitialCapacity = 4;
}

PLCO_OptionList::PLCO_OptionList()
	: myCurrent(-1)
{
	myItems.Init(locInitialCapacity);
}

PLCO_OptionList::~PLCO_OptionList()
{
	PrivDeleteItems();
}

void PLCO_OptionList::PrivDeleteItems()
{
	myItems.DeleteAll();
}

PLCO_OptionList* PLCO_OptionList::CreateInstance()
{
	if (!ourInstance && !ourRefuseCreateFlag)
		ourInstance = new PLCO_OptionList();
	return ourInstance;
}

void PLCO_OptionList::DestroyInstance()
{
	delete ourInstance;
	ourInstance = nullptr;
}

void PLCO_OptionList::Reset()
{
	if (!ourInstance)
		return;
	// The items are owned: emptying the list deletes them.
	ourInstance->PrivDeleteItems();
	ourInstance->myItems.Clear();
	ourInstance->myItems.Reserve(locInitialCapacity);
	ourInstance->myCurrent = -1;
	ourInstance->myTitle.clear();
}

bool PLCO_OptionList::AddItem(const char16_t* aText, PLCO_OptionList* aList, s32 aCode)
{
	if (!aList)
		return false;
	Item* item = new Item();
	item->myCode = aCode;
	if (aText)
		item->myText = aText;
	// When the array does not take the pointer, the item still belongs to this function and must
	// be freed here.
	if (!aList->myItems.Add(item))
	{
		delete item;
		return false;
	}
	// Next leaves -1 behind once the last item is dismissed, while the old items stay listed. With
	// three such items, a new message becomes current at index 3 and the old ones are not shown
	// again.
	if (aList->myCurrent < 0)
		aList->myCurrent = aList->myItems.Count() - 1;
	return true;
}

PLCO_OptionList::Item* PLCO_OptionList::GetCurrent(PLCO_OptionList* aList)
{
	if (!aList || aList->myCurrent < 0 || aList->myCurrent >= aList->myItems.Count())
		return nullptr;
	return aList->myItems[aList->myCurrent];
}

PLCO_OptionList::Item* PLCO_OptionList::Next(PLCO_OptionList* aList)
{
	if (!aList || aList->myCurrent < 0)
		return nullptr;
	++aList->myCurrent;
	if (aList->myCurrent >= aList->myItems.Count())
	{
		aList->myCurrent = -1;
		return nullptr;
	}
	return aList->myItems[aList->myCurrent];
}

void PLCO_OptionList::Init(PLCO_OptionList* aList)
{
	if (!aList)
		return;
	aList->PrivDeleteItems();
	aList->myCurrent = -1;
	aList->myTitle.clear();
}

void PLCO_OptionList::Clear(PLCO_OptionList* aList)
{
	if (!aList)
		return;
	aList->PrivDeleteItems();
	aList->myItems.Clear();
	aList->myCurrent = -1;
	aList->myTitle.clear();
}
