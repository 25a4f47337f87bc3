// The brain's steps whose work is not built yet, each in its least form: the
// brain's update calls them in their place, and they do nothing more than
// keep the post lists they consume from piling up. Each moves to the files
// of its own work when that is built.
#include "PL_CAI_MilitaryBrain.h"

#include "PL_CAI_PostLists.h"

// Reports to teammates: the platoon status posts of list 8 and the position
// reports of list 7 are not refreshed yet; the order acknowledgements are
// sent (PL_CAI_MilitaryBrain_Reports.cpp).
void PL_CAI_MilitaryBrain::RefreshStatusPosts()
{
}
