/*
 * Counts the bags that refer to an implementation and deletes it with the last.
 */
#include "QC_BagImpl.h"

#include "QC_Bag.h"

void QC_BagImpl::Retain(const QC_Bag&)
{
	++myRefCount;
}

void QC_BagImpl::Release(const QC_Bag&)
{
	if (--myRefCount == 0)
		delete this;
}

void QC_BagImpl::MakeBag(QC_Bag& aOut, void* aWord0, void* aWord1, void* aWord2)
{
	// Retained first: if aOut held the last reference to this object, Release would delete it.
	Retain(aOut);
	aOut.Release();
	aOut.myImpl = this;
	aOut.myWords[0] = aWord0;
	aOut.myWords[1] = aWord1;
	aOut.myWords[2] = aWord2;
}

void* QC_BagImpl::GetWord(const QC_Bag& aBag, u32 aIndex)
{
	return aIndex < 3 ? aBag.myWords[aIndex] : nullptr;
}
