# The harbor mission's single-player script: the harbor played alone against
# the computer's players. It plays the harbor's rules (its two command
# points, the news of a point changing hands, the won match ended, the scout
# drone's motion), run from harbor.py in this script's own module so that
# what harbor.py defines is this script's, and over them what a player alone
# expects of the mission:
#  - its first primary objective, to hold the pier, for the human player as
#    the match starts, a marker on each command point;
#  - at the end the objective completed or failed, as the mission is won or
#    lost (the mission's end screen follows), then the harbor's own end.
# A call that fails is logged and the match goes on.
import tvn.common
import tvn.game
from tvn.common.math import Vector3

import _qrw

HARBOR_SCRIPT = "maps/harbor/harbor.py"

# The harbor's rules, read through the engine's file layer as the
# interpreter reads every script.
exec(compile(_qrw.read(HARBOR_SCRIPT), HARBOR_SCRIPT, "exec"), globals())
HarborInit = OnInit  # noqa: F821 (harbor.py's)
HarborGameWin = OnGameWin  # noqa: F821
HarborGameStarted = globals().get("OnGameStarted")

# The human player of a single-player match (script id of slot 0) and his
# team; the objective of the mission's single-player data he plays for.
PLAYER = 1
OBJECTIVE = "holdThePier"
# The command points the objective's markers stand on, in the order they
# are created (harbor.py's POINTS): their places (x, z) on the map.
POINT_PLACES = {"cpWarehouse": (300.0, 300.0), "cpBreakwater": (500.0, 300.0)}

objectiveFlag = False


def Do(aText, aCall):
    try:
        result = aCall()
    except Exception as error:
        print("harbor_sp: %s failed: %s: %s" % (aText, type(error).__name__, error))
        return None
    print("harbor_sp: %s" % aText)
    return result


def Ground(aPoint):
    x, z = aPoint
    return Vector3(x, tvn.common.GetY(x, z), z)


def PlayerTeam():
    try:
        return tvn.game.Players[PLAYER].Team
    except Exception:
        return 0


def OnInit():
    HarborInit()


def OnGameStarted():
    global objectiveFlag
    if HarborGameStarted:
        HarborGameStarted()
    first = POINT_PLACES[POINTS[0]]  # noqa: F821 (harbor.py's)
    objectiveFlag = Do("the objective: %s" % OBJECTIVE,
                       lambda: tvn.game.SetObjective(PLAYER, OBJECTIVE, len(POINTS), 0, -1,  # noqa: F821
                                                     Ground(first), "primary", "new")) is not None
    if not objectiveFlag:
        return
    for name in POINTS:  # noqa: F821
        x, z = POINT_PLACES[name]
        Do("the objective's marker on %s" % name,
           lambda: tvn.game.AddSubObjectiveMarker(PLAYER, OBJECTIVE, -1, x, tvn.common.GetY(x, z), z))


def OnGameWin(aTeam):
    if objectiveFlag:
        won = aTeam == PlayerTeam()
        Do("the objective %s" % ("completed" if won else "failed"),
           lambda: tvn.game.SetObjective(PLAYER, OBJECTIVE, len(POINTS), 1, -1, Vector3(0.0, 0.0, 0.0),  # noqa: F821
                                         "primary", "completed" if won else "failed"))
    HarborGameWin(aTeam)
