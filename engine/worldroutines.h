// The built-in routines of maps, the world, the picture, script flow and sound, as the
// built-in table calls them: each reads its own arguments at codeptr.
#pragma once

#include <cstdint>

namespace kolma {

// The string argument buffer beside `tokenbuf`, for the routines that name a file.
constexpr int stringbufsize = 100;
extern char stringbuf[stringbufsize];

// Maps and the party.
void mapswitchroutine();    // MAPSWITCH(map, x, y, nofade)
void warproutine();         // WARP(x, y, nofade)
void enforceanimationroutine();  // ENFORCEANIMATION
void alterftileroutine();   // ALTERFTILE(x, y, tile, obs)
void alterbtileroutine();   // ALTERBTILE(x, y, tile, obs)
void changezoneroutine();   // CHANGEZONE(x, y, zone)
void setfaceroutine();      // SETFACE(entity, facing)
void autoonroutine();       // AUTOON
void autooffroutine();      // AUTOOFF
void enablesaveroutine();   // ENABLESAVE
void disablesaveroutine();  // DISABLESAVE
void enablemenuroutine();   // ENABLEMENU
void disablemenuroutine();  // DISABLEMENU

// The picture.
void fadeinroutine();              // FADEIN(ticks)
void fadeoutroutine();             // FADEOUT(ticks)
void redrawroutine();              // REDRAW
void palettemorphroutine();        // PALETTEMORPH(r, g, b, percent, intensity)
void mappalettegradientroutine();  // MAPPALETTEGRADIENT(lo, hi, invert, which)
void earthquakeroutine();          // EARTHQUAKE(xamp, yamp, ticks)
void boxfadeoutroutine();          // BOXFADEOUT(ticks)
void boxfadeinroutine();           // BOXFADEIN(ticks)
void hookretraceroutine();         // HOOKRETRACE(event)
void alterparallaxroutine();       // ALTERPARALLAX(mode, mult, div)

// Script flow.
void calleventroutine();       // CALLEVENT(event, ...)
void calleffectroutine();      // CALLEFFECT(script, ...)
void callstartuproutine();     // CALLSTARTUP(script, ...)
void callenemyroutine();       // CALLENEMY(script, ...)
void chaineventroutine();      // CHAINEVENT(event, ...)
void waitroutine();            // WAIT(ticks)
void delayroutine();           // DELAY(ticks)
void resettimerroutine();      // RESETTIMER
void hooktimerroutine();       // HOOKTIMER(event)
void newgameroutine();         // NEWGAME(map)
void loadmenuroutine();        // LOADMENU
void savemenuroutine();        // SAVEMENU
void oldstartupmenuroutine();  // OLDSTARTUPMENU

// Sound.
void soundeffectroutine();  // SOUNDEFFECT(n)
void playmusicroutine();    // PLAYMUSIC(file)
void stopmusicroutine();    // STOPMUSIC

}  // namespace kolma
