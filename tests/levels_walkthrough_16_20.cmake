# Walkthroughs of levels 16 to 20 (rr_level_walkthrough is defined in levels_walkthrough.cmake).
rr_level_walkthrough(level16 16 pass OPEN 16)
rr_level_walkthrough(level16_mother 16 fail OPEN 16)
rr_level_walkthrough(level17 17 pass OPEN 17)
rr_level_walkthrough(level17_scratch 17 fail OPEN 17)
rr_level_walkthrough(level17_chocolate 17 fail OPEN 17)
rr_level_walkthrough(level18 18 pass OPEN 18)
rr_level_walkthrough(level18_wrong_slot 18 fail OPEN 18)
