/*
 * Drops one reference and deletes the object with the last.
 */
#include "QP_Object.h"

void QP_Object::Release()
{
	// fetch_sub returns the count before the drop, so 1 means the last reference.
	if (myRefCount.fetch_sub(1, std::memory_order_acq_rel) <= 1)
		delete this;
}
