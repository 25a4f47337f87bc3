// The reference-counted base of every physics thing handed to the physics
// world (QP_Engine): a body, constraint, shape, explosion, ragdoll, action or
// box phantom. An object starts with one reference for its creator; users
// never delete one, they Release it, and the last Release deletes it through
// the virtual destructor. The count changes atomically, so references may be
// taken and dropped on any thread; everything else of the wrapper is used by
// one thread at a time (the callers serialise).
#pragma once

#include "QC_Types.h"

#include <atomic>

class QP_Object
{
public:
	// The type code every object carries; QP_Engine::Insert and Remove
	// dispatch on it.
	enum Type : s32
	{
		TYPE_RIGID_BODY = 1,
		TYPE_CONSTRAINT = 2,
		TYPE_SHAPE = 3,
		TYPE_EXPLOSION = 4,
		TYPE_RAGDOLL = 5,
		TYPE_ACTION = 6,
		TYPE_AABB_PHANTOM = 7,
	};

	explicit QP_Object(s32 aType) : myType(aType) {}
	QP_Object(const QP_Object&) = delete;
	QP_Object& operator=(const QP_Object&) = delete;
	virtual ~QP_Object() = default;

	void AddRef() { myRefCount.fetch_add(1, std::memory_order_relaxed); }
	// Deletes the object when the count falls to zero or below.
	void Release();

	[[nodiscard]] s32 GetType() const { return myType; }
	[[nodiscard]] s32 GetRefCount() const { return myRefCount.load(std::memory_order_relaxed); }
	// Unique among every object made in the process (never 0), never given
	// again: pairs and sets of objects are kept by it, where an address may
	// come back for a new object once the old one is gone.
	[[nodiscard]] u64 GetObjectId() const { return myObjectId; }

private:
	static inline std::atomic<u64> ourNextObjectId{1};

	std::atomic<s32> myRefCount{1};
	s32 myType;
	u64 myObjectId = ourNextObjectId.fetch_add(1, std::memory_order_relaxed);
};
