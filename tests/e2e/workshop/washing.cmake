# The washing visit in the real game, headless: the game's way there (play, the fire engine, the fast pedal until
# the car is fully dirty), then in the workshop, entered from the road, the wisp scrubs the body, the sprayer
# rinses it, the brush goes over the wheels, and next brings the automatic wash; the clean car drives out and the
# workshop loads again for painting. Touches and frames in washing.touches. The road makes the car dirty only when
# it is entered from the menu, so the run starts there, as the game does.
set(washing_shots ${CMAKE_CURRENT_BINARY_DIR}/washing_shots)
lavimo_e2e_run(e2e.workshop.WashingVisit FIXTURE washing_run SHOTS ${washing_shots} TIMEOUT 300
  ARGS --headless --frames 3150 --fixed-dt 0.0166667 --seed 7 --size 640x360
       --touches ${CMAKE_CURRENT_SOURCE_DIR}/washing.touches
       --screenshot ${washing_shots} --screenshot-at 1840,1985,2130,2700,2820
  EXPECT "level 40 made from 'Levels/Introduction'.*level 20 made from 'Levels/Workshop'.*level 20 made from 'Levels/Workshop'")
# The car's body (its middle band) and its front wheel; mud brown, the fire engine's red, the wisp's white foam,
# the wash machine's light-blue brushes and its dark-blue frame across the top of the room.
set(body 0.3 0.58 0.65 0.78)
set(wheel 0.22 0.8 0.34 0.92)
set(mud 100 65 38 40)
set(red 220 60 55 40)
lavimo_e2e_check(e2e.workshop.WashingCarArrivesDirty FIXTURE washing_run IMAGE ${washing_shots}/frame-001840.png
  PREDICATES near ${body} ${mud} 0.7 far ${body} ${red} 0.01 near ${wheel} ${mud} 0.35)
# The wisp foams the body where it scrubbed and leaves the wheels as muddy as they were.
lavimo_e2e_check(e2e.workshop.WispFoamsTheBodyOnly FIXTURE washing_run IMAGE ${washing_shots}/frame-001985.png
  PREDICATES far ${body} ${mud} 0.1 near ${body} 240 244 248 25 0.3 near ${wheel} ${mud} 0.35)
# Its band runs above the wheels' middles, so they are left for the brush.
lavimo_e2e_check(e2e.workshop.SprayerRinsesTheFoamOff FIXTURE washing_run IMAGE ${washing_shots}/frame-002130.png
  PREDICATES near ${body} ${red} 0.12 far ${body} ${mud} 0.05)
lavimo_e2e_check(e2e.workshop.AutoWashStandsOverTheCar FIXTURE washing_run IMAGE ${washing_shots}/frame-002700.png
  PREDICATES near ${body} 36 153 226 40 0.08 near 0.15 0 0.7 0.12 40 80 200 60 0.15 near ${body} ${red} 0.1)
lavimo_e2e_check(e2e.workshop.CarIsCleanAfterTheAutoWash FIXTURE washing_run IMAGE ${washing_shots}/frame-002820.png
  PREDICATES near ${body} ${red} 0.22 far ${body} ${mud} 0.01 far ${wheel} ${mud} 0.02
             far ${body} 36 153 226 40 0.005 far 0.15 0 0.7 0.12 40 80 200 60 0.01)
