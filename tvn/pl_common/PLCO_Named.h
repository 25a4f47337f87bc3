// PLCO_Named<T>: a small base that gives an object a name in integer form
// (T is int, const int or unsigned int), chosen by the object's owner, which
// keeps such objects in lists and finds them by it. Derived classes put it
// first among their bases; several also derive from PLCO_Persistent<T>, and
// then have two identities: this name, and the instance id that pointer
// members of other objects refer to.
//
// The virtual destructor only ends the base's lifetime; derived classes free
// what they own in their own destructors. No state beyond the value; any
// thread that owns the object.
#pragma once

template <typename T>
class PLCO_Named
{
public:
	explicit PLCO_Named(T aName)
		: myName(aName)
	{
	}
	virtual ~PLCO_Named() {}

	T GetName() const { return myName; }

protected:
	T myName;
};
