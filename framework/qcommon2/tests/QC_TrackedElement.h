// An element type for container tests that counts its live objects and knows
// its own address, so that a container which copies bytes instead of
// constructing, or forgets to destroy, is caught.
#pragma once

#include "QC_Types.h"

#include <vector>

struct QC_TrackedElement
{
	static inline s32 ourLiveCount = 0;
	// Copies made by construction or assignment; moves are not counted.
	static inline s32 ourCopyCount = 0;

	QC_TrackedElement(s32 aValue = 0)
		: myValue(aValue)
		, mySelf(this)
	{
		++ourLiveCount;
	}
	QC_TrackedElement(const QC_TrackedElement& aOther)
		: myValue(aOther.myValue)
		, mySelf(this)
	{
		++ourLiveCount;
		++ourCopyCount;
	}
	QC_TrackedElement(QC_TrackedElement&& aOther) noexcept
		: myValue(aOther.myValue)
		, mySelf(this)
	{
		++ourLiveCount;
	}
	QC_TrackedElement& operator=(const QC_TrackedElement& aOther)
	{
		myValue = aOther.myValue;
		++ourCopyCount;
		return *this;
	}
	QC_TrackedElement& operator=(QC_TrackedElement&& aOther) noexcept
	{
		myValue = aOther.myValue;
		return *this;
	}
	~QC_TrackedElement()
	{
		--ourLiveCount;
		mySelf = nullptr;
	}

	bool IsIntact() const { return mySelf == this; }
	bool operator==(const QC_TrackedElement& aOther) const { return myValue == aOther.myValue; }

	s32 myValue;
	const QC_TrackedElement* mySelf;
};

// A heap object that notes its id when deleted, for DeleteAll. The base
// destructor is virtual, so deletion through a base pointer reaches it.
struct QC_TrackedObjectBase
{
	virtual ~QC_TrackedObjectBase() {}
};

struct QC_TrackedObject : QC_TrackedObjectBase
{
	static inline std::vector<s32> ourDeletedIds;

	explicit QC_TrackedObject(s32 anId)
		: myId(anId)
	{
	}
	~QC_TrackedObject() override { ourDeletedIds.push_back(myId); }

	s32 myId;
};
