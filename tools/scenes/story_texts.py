"""The words of the twenty levels: the mission statement typed on each level's
instruction panel, and the story panels that open in the middle of some
levels (after a number of kills) before a new group of enemies comes in.
The plot: the Iron Fox robots defend the city from the Black Gear gang, who
steal a power core, take a scientist prisoner and finally bring their own
giant machine into the streets."""

MISSION_STATEMENTS = [
    # 1
    "指挥官：黑齿轮帮闯进了市中心。击败街口的两名打手，再捡起他们掉落的钥匙。",
    # 2
    "黑齿轮帮在西街设了哨卡。清除所有守卫，别让他们报信。",
    # 3
    "西南路口车流不断，帮派分子混在车流之间。小心来往车辆，消灭他们。",
    # 4
    "东南街区有一张帮派地图。击败守卫，拿到地图，迎战闻讯赶来的援兵。",
    # 5
    "东区大街上的警察被帮派收买了。踏进他们的巡逻区，他们就会出动。",
    # 6
    "广场附近发现帮派的运输车队。在车流中拦下押车的打手。",
    # 7
    "北边公园里藏着帮派的补给点。击败看守，找到地图上标出的后援。",
    # 8
    "黑齿轮帮抓走了李博士，把她关在南街的笼子里。打倒所有看守，救出她！",
    # 9
    "李博士说帮派偷走了城市的能源核心。追到东南路口，截住他们。",
    # 10
    "西区的警局已被帮派控制。冲进巡逻区，制服被收买的警察。",
    # 11
    "南门外的公园是帮派交易的地点。打乱他们的交易，夺下地图。",
    # 12
    "北街的高楼之间车辆来往频繁。帮派在这里埋伏，逐一击破。",
    # 13
    "东北角的街区是帮派的新据点。巡逻的警察和打手都要清除。",
    # 14
    "西南角发现能源核心的信号。拿到地图，找出帮派藏身的地方。",
    # 15
    "能源核心就锁在东南角的仓库里。击败守卫，找到钥匙。",
    # 16
    "帮派的首领在西北角召集人手。趁他们集结之前先发制人。",
    # 17
    "广场东侧的警察被首领威胁。冲进巡逻区，让城市恢复秩序。",
    # 18
    "黑齿轮帮的残部逃向西南街区。夺下地图，堵住他们的退路。",
    # 19
    "首领的巨型机甲开进了东南大街。先清除护卫，再迎战机甲。",
    # 20
    "最后一战！黑齿轮帮把所有人马都派到了北区。击败他们，保卫城市！",
]

# Story panels: level -> list of (kills at which it opens, text, enemies it brings in).
# The count of the new group is part of the level's kill target (levels.py).
STORIES = {
    5: [(2, "线人：警察局长已经投靠了黑齿轮帮。小心，他派出了更多的人手。", 2)],
    7: [(2, "看守：有人闯进补给点了！快去叫人！\n\n两名援兵从公园另一头赶来了。", 2)],
    9: [(2, "李博士：能源核心能让机甲变得无比强大。绝不能让它落到首领手里！\n\n帮派的护卫正在赶来。", 3)],
    12: [(3, "无线电：这里是指挥中心。帮派的车队改道了，他们派人来拦你。", 2)],
    16: [(3, "首领：钢铁狐狸？有意思。让我的手下好好招待你！", 3)],
    19: [(3, "首领：你以为打败几个手下就赢了？我的巨型机甲早就准备好了！", 3)],
    20: [(3, "李博士：核心的信号越来越强，首领就在附近！\n\n最后的护卫冲了出来。", 3),
         (7, "首领：不可能……我的黑齿轮帮……\n\n最后一批手下做困兽之斗！", 2)],
}

# The story panel's portrait of each speaker (a story's text opens with "speaker：").
PORTRAITS = {"线人": "portrait_informant", "看守": "portrait_guard", "李博士": "portrait_doctor",
             "无线电": "portrait_radio", "首领": "portrait_boss"}


def portrait_of(text):
    speaker = text.split("：", 1)[0]
    if speaker not in PORTRAITS:
        raise ValueError(f"story text names a speaker with no portrait: {speaker!r}")
    return PORTRAITS[speaker]
