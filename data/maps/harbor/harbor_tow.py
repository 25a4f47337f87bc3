# The harbor tug-of-war's server script: it sets up the line of five command
# points (each its own single perimeter point), neutral, and tells every
# player when a point changes hands.
import tvn.game
from tvn.game import Players

POINTS = ("cpTowWest2", "cpTowWest1", "cpTowCentre", "cpTowEast1", "cpTowEast2")


def Tell(aText):
    for slot in range(1, 17):
        try:
            Players[slot].ChatMessage(aText)
        except Exception:
            pass


def OnInit():
    for name in POINTS:
        tvn.game.CreateCommandPointEx(name, 0, 0)
        tvn.game.CreatePerimeterPointEx(name, name)


def OnLoad():
    # The points come back with the saved match.
    pass


def OnCommandPointCaptured(aPoint, aTeam):
    Tell("command point %d taken by team %d" % (aPoint, aTeam))
