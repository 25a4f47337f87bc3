#include "PLCO_OptionList.h"

PLCO_OptionList* PLCO_OptionList::ourInstance = nullptr;

namespace
{
	const std::size_t locInitialCapacity = 4;
}

PLCO_OptionList::PLCO_OptionList()
	: myCurrent(-1)
{
	myItems.reserve(locInitialCapacity);
}

PLCO_OptionList::~PLCO_OptionList()
{
	PrivDeleteItems();
}

void PLCO_OptionList::PrivDeleteItems()
{
	while (!myItems.empty())
	{
		delete myItems.back();
		myItems.pop_back();
	}
}

PLCO_OptionList* PLCO_OptionList::CreateInstance()
{
	if (!ourInstance)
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
	std::vector<Item*>().swap(ourInstance->myItems);
	ourInstance->myItems.reserve(locInitialCapacity);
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
	aList->myItems.push_back(item);
	if (aList->myCurrent < 0)
		aList->myCurrent = static_cast<s32>(aList->myItems.size()) - 1;
	return true;
}

PLCO_OptionList::Item* PLCO_OptionList::GetCurrent(PLCO_OptionList* aList)
{
	if (!aList || aList->myCurrent < 0 || aList->myCurrent >= static_cast<s32>(aList->myItems.size()))
		return nullptr;
	return aList->myItems[aList->myCurrent];
}

PLCO_OptionList::Item* PLCO_OptionList::Next(PLCO_OptionList* aList)
{
	if (!aList || aList->myCurrent < 0)
		return nullptr;
	++aList->myCurrent;
	if (aList->myCurrent >= static_cast<s32>(aList->myItems.size()))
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
	std::vector<Item*>().swap(aList->myItems);
	aList->myCurrent = -1;
	aList->myTitle.clear();
}
