"""The spots of the level's on-screen controls on a phone held sideways
(2400 x 1080 on 6 inches: 1.68 px per canvas unit, so 9 mm is 93 units): the
stick bottom left, at most four buttons at a time on four spots in an arc
under the right thumb, well clear of the minimap above them. Sprint is the
stick pushed past its rim, so it needs no button of its own. Each spot is a
position from the bottom-right corner and a size, in canvas units; a control
is built on its spot (common.mark records it). Controls on one spot are never
shown together (GiveWay, or the hero's own switching of the fly buttons)."""
from .common import at

# the blow; the pick-up by a parked car with no enemy at the fists; the throw while a car is held
STRIKE = ((-135, 135), (150, 150))
JUMP = ((-330, 90), (124, 124))     # jump / fly / down: on the ground / in the air / flying
# to-car, climbing
CAR = ((-320, 260), (120, 120))
POWER = ((-140, 295), (116, 116))   # the power picked up
# The car form's controls.
ACCELERATOR = ((-130, 140), (124, 176))
BRAKE = ((-300, 115), (116, 144))
ROBOT = ((-150, 300), (116, 116))
# The boost button's, which a phone never shows: sprint is the stick's rim.
BOOST = ((-110, 320), (100, 100))


def place(spot):
    """The RectTransform of a control standing on `spot`."""
    return at((1, 0), spot[0], spot[1])


def icon_side(spot):
    """A round control's icon: half the control's width."""
    return round(spot[1][0] * 0.5)
