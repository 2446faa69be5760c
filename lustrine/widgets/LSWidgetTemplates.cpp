/*
 * Holds the widget's JavaScript and HTML as constant strings: four built-in templates and two
 * scripts for the page-side LS object. The dashboard draws through addLabel, addProgress and
 * addLine, while the other three are fragments of style, markup and script for a page's body. Neon
 * and Glass read variables such as hour and yearProgress, which must be declared before their
 * script runs, and define __lsRefresh, which the web view calls after declaring fresh values. The
 * music page works through LS instead, so the bridge script has to run first and the music script
 * after it.
 */
#include "lustrine/widgets/LSWidgetTemplates.h"

namespace {

// Three columns of progress, a hairline, and a line of time and date.
constexpr const char* kDashboard = R"JS(var pad = 16;
var colW = (cardWidth - pad * 2) / 3;
var items = [
  {v: yearProgress, cap: "YEAR", c: "systemGreen"},
  {v: monthProgress, cap: monthEN, c: "systemBlue"},
  {v: batteryLevel / 100, cap: "BATT", c: "systemOrange"}
];
for (var i = 0; i < items.length; i++) {
  var x = pad + i * colW;
  var it = items[i];
  addLabel(x, 14, colW - 12, 34, Math.round(it.v * 100) + "%", 28, "bold", "label", "left");
  addLabel(x, 48, colW - 12, 14, it.cap, 11, "semibold", "secondaryLabel", "left");
  addProgress(x, 68, colW - 16, 6, it.v, it.c, "fill", 3);
}
addLine(pad, cardHeight - 36, cardWidth - pad, cardHeight - 36, "separator", 0.5, false);
addLabel(pad, cardHeight - 30, cardWidth - pad * 2, 18,
         "SYSTEM.TIME  ·  " + month + "/" + day + "  ·  " + weekdayEN, 13, "medium", "secondaryLabel", "left");
)JS";

// Values arrive in two ways. __lsRefresh copies the injected variables into the page, once at load
// and again after each data refresh; the one-second timer reads the device clock and rewrites only
// hour and minute, so the time moves on between refreshes. The progress values are fractions: a
// yearProgress of 0.256 gives a bar width of "25.6%". pad2 turns 7 into "07". The ids in the
// markup must match those the script looks up, because a missing element ends the refresh at that
// line and leaves the later fields old.
constexpr const char* kNeon = R"HTML(<style>
#neon{position:relative;width:100%;height:100%;padding:12px 16px;color:#e8f7ff;font-family:sans-serif;
  background:linear-gradient(135deg,rgba(20,10,40,.92),rgba(10,30,60,.92));border-radius:16px;overflow:hidden}
#neon .clock{font-size:34px;font-weight:700;letter-spacing:1px;color:#7ff3ff;text-shadow:0 0 8px #00e5ff}
#neon .colon{animation:blink 1s steps(1) infinite}
@keyframes blink{50%{opacity:.2}}
#neon .live{position:absolute;top:14px;right:16px;font-size:11px;color:#ff6ad5}
#neon .dot{display:inline-block;width:8px;height:8px;border-radius:4px;background:#ff2fb4;margin-right:4px;
  box-shadow:0 0 6px #ff2fb4;animation:pulse 1.6s ease-in-out infinite}
@keyframes pulse{50%{transform:scale(.6)}}
#neon .day{position:absolute;right:16px;top:34px;font-size:40px;font-weight:800;color:#ff6ad5;text-shadow:0 0 10px #ff2fb4}
#neon .meta{font-size:12px;opacity:.85;margin-top:2px}
#neon .lunar{display:inline-block;margin-top:6px;padding:2px 8px;border-radius:10px;font-size:11px;
  border:1px solid #7ff3ff;color:#7ff3ff}
#neon .bars{position:absolute;left:16px;right:16px;bottom:12px}
#neon .track{height:4px;border-radius:2px;background:rgba(255,255,255,.15);margin-top:5px}
#neon .fill{height:4px;border-radius:2px}
#neon #yb{background:#39ff88;box-shadow:0 0 6px #39ff88}
#neon #mb{background:#00e5ff;box-shadow:0 0 6px #00e5ff}
</style>
<div id="neon">
  <div class="clock"><span id="hh">00</span><span class="colon">:</span><span id="mm">00</span></div>
  <div class="live"><span class="dot"></span>LIVE</div>
  <div class="day" id="dd">1</div>
  <div class="meta"><span id="my"></span> · 第<span id="wk"></span>周 <span id="wd"></span></div>
  <div class="lunar" id="lunar"></div>
  <div class="bars">
    <div class="track"><div class="fill" id="yb"></div></div>
    <div class="track"><div class="fill" id="mb"></div></div>
  </div>
</div>
<script>
function pad2(n){return (n<10?'0':'')+n;}
function clock(h,m){document.getElementById('hh').textContent=pad2(h);document.getElementById('mm').textContent=pad2(m);}
function __lsRefresh(){
  clock(hour,minute);
  document.getElementById('dd').textContent=day;
  document.getElementById('my').textContent=monthEN+' '+year;
  document.getElementById('wk').textContent=weekOfYear;
  document.getElementById('wd').textContent=weekdayName;
  document.getElementById('lunar').textContent=lunarMonth+lunarDay;
  document.getElementById('yb').style.width=(yearProgress*100).toFixed(1)+'%';
  document.getElementById('mb').style.width=(monthProgress*100).toFixed(1)+'%';
}
__lsRefresh();
setInterval(function(){var now=new Date();clock(now.getHours(),now.getMinutes());},1000);
</script>)HTML";

// Refreshes like Neon, with a timer for the clock alone. The units differ: batteryLevel is already
// a percentage and is shown as it comes, while yearProgress and monthProgress are fractions, so
// 0.256 shows as "26%". The orbs stand before the card in the markup, so the card is painted over
// them and its backdrop filter has colours to blur; negative delays start them at different points
// of the same float. The shine loops without a jump: with a background twice the box's width, a
// position of -200% moves it by two box widths, exactly one background.
constexpr const char* kGlass = R"HTML(<style>
#glass{position:relative;width:100%;height:100%;overflow:hidden;border-radius:18px;font-family:sans-serif}
#glass .orb{position:absolute;border-radius:50%;filter:blur(18px);opacity:.85;animation:float 8s ease-in-out infinite}
#glass .o1{width:120px;height:120px;left:-20px;top:-30px;background:#ff7eb3}
#glass .o2{width:140px;height:140px;right:-30px;bottom:-50px;background:#7afcff;animation-delay:-3s}
#glass .o3{width:90px;height:90px;left:45%;top:20%;background:#feff9c;animation-delay:-5s}
@keyframes float{50%{transform:translate(12px,-10px)}}
#glass .card{position:absolute;left:12px;top:12px;right:12px;bottom:12px;border-radius:16px;
  background:rgba(255,255,255,.28);border:1px solid rgba(255,255,255,.5);backdrop-filter:blur(14px);
  -webkit-backdrop-filter:blur(14px);padding:10px 14px;color:#1b1f2a}
#glass .time{font-size:32px;font-weight:700;background:linear-gradient(90deg,#1b1f2a,#5b6cff,#1b1f2a);
  background-size:200% 100%;-webkit-background-clip:text;color:transparent;animation:shine 3s linear infinite}
@keyframes shine{to{background-position:-200% 0}}
#glass .date{font-size:13px;opacity:.8}
#glass .vals{position:absolute;right:14px;top:12px;text-align:right;font-size:12px;line-height:18px}
#glass .vals b{font-size:15px}
</style>
<div id="glass">
  <div class="orb o1"></div><div class="orb o2"></div><div class="orb o3"></div>
  <div class="card">
    <div class="time" id="gt">00:00</div>
    <div class="date" id="gd"></div>
    <div class="vals"><div>YEAR <b id="gy"></b></div><div>MONTH <b id="gm"></b></div><div>BATT <b id="gb"></b></div></div>
  </div>
</div>
<script>
function clock(h,m){document.getElementById('gt').textContent=(h<10?'0':'')+h+':'+(m<10?'0':'')+m;}
function __lsRefresh(){
  clock(hour,minute);
  document.getElementById('gd').textContent=year+'年'+month+'月'+day+'日 '+weekdayName+' · '+lunarMonth+lunarDay;
  document.getElementById('gy').textContent=Math.round(yearProgress*100)+'%';
  document.getElementById('gm').textContent=Math.round(monthProgress*100)+'%';
  document.getElementById('gb').textContent=batteryLevel+'%';
}
__lsRefresh();
setInterval(function(){var now=new Date();clock(now.getHours(),now.getMinutes());},1000);
</script>)HTML";

// The state is songs, cur, lyric and srv; cur is -1 until a list has loaded. play wraps the index:
// with 5 songs, previous from 0 gives 4 and next from 4 gives 0. localStorage brings back the
// playlist, server and song at the next load; a remembered index beyond the list falls back to 0,
// and the song is shown but not started. parseLrc turns "[01:30.5]text" into 90.5 and "text" and
// skips lines without a time; ontimeupdate then shows the last line whose time has come, which
// relies on the lines being in time order.
constexpr const char* kMusic = R"HTML(<style>
#wm{position:relative;width:100%;height:100%;display:flex;gap:10px;padding:10px 12px;border-radius:16px;
  background:linear-gradient(135deg,#2b2d42,#1d1e2c);color:#f1f2f6;font-family:sans-serif;font-size:12px;overflow:hidden}
#wm .left{width:86px;flex:none;text-align:center}
#wm .cover{width:70px;height:70px;border-radius:10px;background:#44475a center/cover no-repeat;margin:0 auto}
#wm .ctl{margin-top:6px;display:flex;justify-content:center;gap:6px}
#wm button{border:0;border-radius:12px;background:#ef476f;color:#fff;font-size:11px;padding:3px 8px}
#wm .right{flex:1;min-width:0;display:flex;flex-direction:column}
#wm .row{display:flex;gap:4px}
#wm input{flex:1;min-width:0;border:0;border-radius:8px;padding:3px 6px;font-size:11px;background:#3a3c52;color:#fff}
#wm .title{font-weight:700;font-size:14px;margin-top:4px;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
#wm .artist{opacity:.7;white-space:nowrap;overflow:hidden}
#wm .track{height:3px;border-radius:2px;background:rgba(255,255,255,.2);margin-top:4px}
#wm .bar{height:3px;width:0;border-radius:2px;background:#06d6a0}
#wm .lrc{margin-top:3px;color:#ffd166;white-space:nowrap;overflow:hidden}
#wm .list{flex:1;overflow:auto;margin-top:2px;opacity:.8}
#wm .list div{white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
</style>
<div id="wm">
  <div class="left">
    <div class="cover" id="cover"></div>
    <div class="ctl"><button id="prev">⏮</button><button id="play">▶</button><button id="next">⏭</button></div>
  </div>
  <div class="right">
    <div class="row"><input id="pid" placeholder="歌单 ID"><button id="ne">网易</button><button id="qq">QQ</button></div>
    <div class="title" id="title">在线音乐</div>
    <div class="artist" id="artist">输入歌单 ID 开始</div>
    <div class="track"><div class="bar" id="bar"></div></div>
    <div class="lrc" id="lrc"></div>
    <div class="list" id="list"></div>
  </div>
  <audio id="au"></audio>
</div>
<script>
(function(){
var au=document.getElementById('au'),songs=[],cur=-1,lyric=[],srv=localStorage.getItem('wm_srv')||'netease';
function el(id){return document.getElementById(id);}
function parseLrc(t){var out=[];String(t||'').split('\n').forEach(function(l){var m=/^\[(\d+):(\d+(?:\.\d+)?)\](.*)$/.exec(l);if(m)out.push([+m[1]*60+ +m[2],m[3]]);});return out;}
function show(i){var s=songs[i];if(!s)return;el('title').textContent=s.title||s.name||'';el('artist').textContent=s.author||s.artist||'';
  if(s.pic)el('cover').style.backgroundImage='url("'+s.pic+'")';}
function play(i){if(!songs.length)return;cur=(i+songs.length)%songs.length;var s=songs[cur];show(cur);
  localStorage.setItem('wm_last',String(cur));au.src=s.url||LS.getSongUrl(s.id,srv);au.play().catch(function(){});
  el('play').textContent='⏸';lyric=[];if(s.lrc){fetch(s.lrc).then(function(r){return r.text();}).then(function(t){lyric=parseLrc(t);}).catch(function(){});}}
function load(pid,server){srv=server;localStorage.setItem('wm_pid',pid);localStorage.setItem('wm_srv',server);
  el('artist').textContent='加载中…';
  LS.loadPlaylist(pid,server).then(function(list){songs=Array.isArray(list)?list:[];
    el('list').innerHTML='';songs.forEach(function(s,i){var d=document.createElement('div');d.textContent=(i+1)+'. '+(s.title||s.name||'');d.onclick=function(){play(i);};el('list').appendChild(d);});
    var last=+(localStorage.getItem('wm_last')||0);cur=last<songs.length?last:0;show(cur);el('artist').textContent=songs.length?(songs[cur].author||''):'歌单为空';
  }).catch(function(){el('artist').textContent='加载失败';});}
el('ne').onclick=function(){load(el('pid').value.trim(),'netease');};
el('qq').onclick=function(){load(el('pid').value.trim(),'tencent');};
el('play').onclick=function(){if(cur<0){play(0);return;}if(au.paused){au.play().catch(function(){});el('play').textContent='⏸';}else{au.pause();el('play').textContent='▶';}};
el('prev').onclick=function(){play(cur-1);};el('next').onclick=function(){play(cur+1);};
au.ontimeupdate=function(){if(au.duration)el('bar').style.width=(au.currentTime/au.duration*100)+'%';
  var line='';for(var i=0;i<lyric.length&&lyric[i][0]<=au.currentTime;i++)line=lyric[i][1];el('lrc').textContent=line;};
au.onended=function(){play(cur+1);};
var pid=localStorage.getItem('wm_pid');if(pid){el('pid').value=pid;load(pid,srv);}
})();
</script>)HTML";

} // namespace

// The position in this table carries meaning: the first entry is a script for the native drawing
// functions, the others are page fragments for a web view, and neither kind works in the other's
// place. Reordering or inserting entries therefore changes what an index stands for. The size of 4
// is repeated in the header's declaration and must change along with it. Each entry gives the
// shown name, a symbol name for the icon and the text itself; all three point to constants, so
// nobody has to free them.
const LSWidgetTemplate kLSWidgetTemplates[4] = {
    {"仪表盘", "gauge.medium", kDashboard},
    {"Neon", "sparkles", kNeon},
    {"Glass", "rectangle.on.rectangle", kGlass},
    {"在线音乐", "music.note.list", kMusic},
};

// request stores a resolver under an id such as "c1" and posts the body with that id; the native
// side answers by calling the entry, which removes itself first, so a second answer finds nothing.
// The id must stay "c" and digits, or LSWidgetReplyScript refuses it. Without an answer the
// promise stays pending. shape joins saveFile's two reply arguments into one object. The focus
// listeners capture, because focus and blur do not bubble. The unlock waits 300 ms and is sent
// only if nothing has focus by then, so moving between two fields keeps the lock.
const char* const kLSWidgetBridgeScript = R"JS((function(){
if(window.LS&&window.LS.__bridge){return;}
window._lsCb=window._lsCb||{};
window._lsId=window._lsId||0;
function post(name,body){try{window.webkit.messageHandlers[name].postMessage(body);}catch(e){}}
function request(name,body,shape){
  return new Promise(function(resolve){
    var id='c'+(++window._lsId);
    window._lsCb[id]=function(a,b){delete window._lsCb[id];resolve(shape?shape(a,b):a);};
    body.callbackId=id;
    post(name,body);
  });
}
window.LS={
  __bridge:true,
  saveFile:function(name,data,type){return request('lsSaveFile',{name:name,data:data,type:type||'misc'},
    function(ok,path){return {success:!!ok,path:path||''};});},
  listFiles:function(type){return request('lsListFiles',{type:type||'misc'});},
  deleteFile:function(name,type){return request('lsDeleteFile',{name:name,type:type||'misc'});},
  getFilePath:function(type,name){return 'assets/'+(type||'misc')+'/'+name;},
  fileToBase64:function(file){return new Promise(function(resolve,reject){var r=new FileReader();
    r.onload=function(){var s=String(r.result);var i=s.indexOf(',');resolve(i>=0?s.slice(i+1):s);};
    r.onerror=function(){reject(r.error);};r.readAsDataURL(file);});},
  loadFile:function(type,name){return request('lsLoadFile',{type:type||'misc',name:name});},
  saveData:function(key,value){return request('lsSaveData',{key:key,value:typeof value==='string'?value:JSON.stringify(value)});},
  loadData:function(key){return request('lsLoadData',{key:key});},
  lat:0,lng:0,weatherKey:'',weatherHost:''
};
function editable(el){if(!el){return false;}var t=(el.tagName||'').toLowerCase();
  return t==='input'||t==='textarea'||!!el.isContentEditable;}
document.addEventListener('focus',function(e){if(editable(e.target)){post('lsInputLock',{lock:true});}},true);
document.addEventListener('blur',function(){setTimeout(function(){var a=document.activeElement;
  if(!a||a===document.body){post('lsInputLock',{lock:false});}},300);},true);
})();
)JS";

// All requests share the address built by u: u('song','12','qq') gives LS._mAPI followed by
// "?type=song&id=12&server=tencent". Servers other than "tencent" and "qq" add no parameter, so
// 'netease' is never sent. The id is encoded, so characters such as "&" cannot start a new
// parameter. LS._mAPI is read at each call. getSongUrl returns its address at once without a
// request, which lets the music page set it as the audio source directly; the other three return
// promises, and a failed request or unreadable JSON rejects them.
const char* const kLSWidgetMusicScript = R"JS(function u(kind,id,server){var s=LS._mAPI+'?type='+kind+'&id='+encodeURIComponent(id);
  if(server==='tencent'||server==='qq'){s+='&server=tencent';}return s;}
LS.loadPlaylist=function(id,server){return fetch(u('playlist',id,server)).then(function(r){return r.json();});};
LS.loadSong=function(id,server){return fetch(u('song',id,server)).then(function(r){return r.json();});};
LS.getSongUrl=function(id,server){return u('url',id,server);};
LS.getLyric=function(id,server){return fetch(u('lrc',id,server)).then(function(r){return r.text();});};
)JS";
