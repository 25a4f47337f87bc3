/*
 * Forwards each read to the implementation behind the bag and keeps that implementation's
 * reference count right. A read checks IsValid first, then passes the bag itself along, so that
 * the implementation can find its node in the words. Reads of a named member go through
 * PrivTakeMember, whose temporary bag drops its reference on return; a text taken from it stays
 * usable because this bag still holds the same tree. Value reads that miss return a default.
 */
#include "QC_Bag.h"

#include "QC_BagImpl.h"
#include "QC_Debug.h"

namespace
{
	// Keeps the promise that returned texts are never null, whatever an implementation answers.
	const char* NonNull(const char* aText)
	{
		return aText ? aText : "";
	}

	const char16_t* NonNull(const char16_t* aText)
	{
		return aText ? aText : u"";
	}
}

QC_Bag::QC_Bag()
	: myWords{nullptr, nullptr, nullptr}
	, myImpl(nullptr)
{
}

QC_Bag::QC_Bag(const QC_Bag& aOther)
	: myWords{aOther.myWords[0], aOther.myWords[1], aOther.myWords[2]}
	, myImpl(aOther.myImpl)
{
	// Runs after the words are set, since Retain is handed this bag.
	if (myImpl)
		myImpl->Retain(*this);
}

QC_Bag& QC_Bag::operator=(const QC_Bag& aOther)
{
	// The source's reference is taken before the old one is dropped, so a bag
	// assigned to itself (or to a bag of the same tree) keeps its tree.
	QC_BagImpl* impl = aOther.myImpl;
	void* words[3] = {aOther.myWords[0], aOther.myWords[1], aOther.myWords[2]};
	if (impl)
		impl->Retain(aOther);
	// Release clears myImpl, which is also aOther's when both are one bag, so only the copies
	// taken above are used from here on. Assigning a tree's only bag to itself counts 1, 2, 1.
	Release();
	myImpl = impl;
	for (u32 i = 0; i < 3; ++i)
		myWords[i] = words[i];
	return *this;
}

QC_Bag::~QC_Bag()
{
	Release();
}

void QC_Bag::Release()
{
	// The pointer is cleared before the call because the call may delete the implementation. A
	// second Release, such as the destructor's after an explicit one, then does nothing. The words
	// keep their old values, which IsValid never looks at without an implementation.
	QC_BagImpl* impl = myImpl;
	myImpl = nullptr;
	if (impl)
		impl->Release(*this);
}

bool QC_Bag::IsValid() const
{
	return myImpl && myImpl->IsValid(*this);
}

u32 QC_Bag::GetNumMembers() const
{
	return IsValid() ? myImpl->GetNumMembers(*this) : 0;
}

u32 QC_Bag::GetNameHash() const
{
	return IsValid() ? myImpl->GetNameHash(*this) : 0;
}

const char* QC_Bag::GetName() const
{
	return IsValid() ? NonNull(myImpl->GetName(*this)) : "";
}

bool QC_Bag::HasName(const char* aName) const
{
	return IsValid() && aName && myImpl->HasName(*this, aName);
}

QC_Bag QC_Bag::GetMemberAtIndex(u32 aIndex) const
{
	// Starts as an invalid bag, which is what the caller gets if nothing fills it.
	QC_Bag member;
	if (IsValid())
		myImpl->GetMemberAtIndex(member, *this, aIndex);
	return member;
}

QC_Bag QC_Bag::GetMemberHashed(u32 aNameHash) const
{
	QC_Bag member;
	if (IsValid())
		myImpl->GetMemberHashed(member, *this, aNameHash);
	return member;
}

QC_Bag QC_Bag::PrivTakeMember(const char* aName) const
{
	// A null name gives an invalid bag without reaching the implementation. Nothing is logged
	// here, so each caller decides whether a miss is reported.
	QC_Bag member;
	if (IsValid() && aName)
		myImpl->GetMember(member, *this, aName);
	return member;
}

QC_Bag QC_Bag::GetMember(const char* aName, s32 aFailMode) const
{
	QC_Bag member = PrivTakeMember(aName);
	// Any mode other than FAIL_SILENT logs, not just FAIL_LOG.
	if (!member.IsValid() && aFailMode != FAIL_SILENT)
		HandleFailure(aName);
	return member;
}

f32 QC_Bag::GetMemberValueFloat(const char* aName, s32 aFailMode, f32 aDefault) const
{
	QC_Bag member = PrivTakeMember(aName);
	if (member.IsValid())
		return member.myImpl->GetValueFloat(member);
	if (aFailMode != FAIL_SILENT)
		HandleFailure(aName);
	// The default stands for a missing member only; a member that is present gives whatever number
	// its implementation reads from it.
	return aDefault;
}

s32 QC_Bag::GetMemberValueInt(const char* aName) const
{
	QC_Bag member = PrivTakeMember(aName);
	if (member.IsValid())
		return member.myImpl->GetValueInt(member);
	HandleFailure(aName);
	return 0;
}

const char* QC_Bag::GetMemberString(const char* aName) const
{
	QC_Bag member = PrivTakeMember(aName);
	if (member.IsValid())
		return NonNull(member.myImpl->GetValue(member));
	HandleFailure(aName);
	return "";
}

const char16_t* QC_Bag::GetMemberLocString(const char* aName) const
{
	QC_Bag member = PrivTakeMember(aName);
	if (member.IsValid())
		return NonNull(member.myImpl->GetValueLocString(member));
	HandleFailure(aName);
	return u"";
}

const char* QC_Bag::GetValue() const
{
	if (IsValid())
		return NonNull(myImpl->GetValue(*this));
	// There is no member name to report here, so null selects the nameless log line.
	HandleFailure(nullptr);
	return "";
}

s32 QC_Bag::GetValueInt() const
{
	if (IsValid())
		return myImpl->GetValueInt(*this);
	HandleFailure(nullptr);
	return 0;
}

f32 QC_Bag::GetValueFloat() const
{
	if (IsValid())
		return myImpl->GetValueFloat(*this);
	HandleFailure(nullptr);
	return 0.0f;
}

bool QC_Bag::GetValueBool() const
{
	if (IsValid())
		return myImpl->GetValueBool(*this);
	HandleFailure(nullptr);
	return false;
}

const char16_t* QC_Bag::GetValueLocString() const
{
	if (IsValid())
		return NonNull(myImpl->GetValueLocString(*this));
	HandleFailure(nullptr);
	return u"";
}

void QC_Bag::HandleFailure(const char* aName)
{
	if (aName)
		QC_LOG("Failed to find member named '%s'.", aName);
	else
		QC_LOG("Failed to find member.");
}
