import { count, text } from '../entryValues';
import type { DictionaryPart } from '../types';

export const app = {
  'app.deepLink.invalid': 'Bu geçerli bir Parlune bağlantısı değil.',
  'app.handoff.failed': 'Masaüstü oturum aktarımı tamamlanamadı',
  'app.invite.accepted': 'Davet kabul edildi',
  'app.invite.alreadyOpened': 'Zaten bu sunucudaydın, doğrudan açıldı',
  'app.invite.openFailed': 'Davet bağlantısı açılamadı',
  'app.linkConfirm.handoff.body':
    'Bu bağlantı, oluşturulduğu hesapla giriş yapar ve {account} hesabının bu cihazdaki oturumu kapatılır.',
  'app.linkConfirm.handoff.cancel': 'Oturumda kal',
  'app.linkConfirm.handoff.confirm': 'Çıkış yap ve devam et',
  'app.linkConfirm.handoff.current': 'Şu an oturum açık',
  'app.linkConfirm.handoff.kicker': 'Giriş bağlantısı',
  'app.linkConfirm.handoff.title': 'Hesap değiştirilsin mi?',
  'app.linkConfirm.handoff.warning': 'Yalnızca bu bağlantıyı kendin açtıysan devam et.',
  'app.linkConfirm.invite.body':
    'Bir davet bağlantısı seni {account} olarak bu sunucuya katılmaya çağırıyor.',
  'app.linkConfirm.invite.cancel': 'Şimdi değil',
  'app.linkConfirm.invite.confirm': 'Sunucuya katıl',
  'app.linkConfirm.invite.kicker': 'Sunucu daveti',
  'app.linkConfirm.invite.title': 'Bu sunucuya katılmak istiyor musun?',
  'app.page.blocked': '{name} engellendi',
  'app.page.channelContent.focusKicker': 'Odak',
  'app.page.channelContent.noActiveChannel': 'Henüz aktif kanal yok',
  'app.page.channelContent.readyKicker': 'Hazır sahne',
  'app.page.channelContent.waitingBody':
    'Sağ panelden bir metin ya da ses kanalını seçerek merkez yüzeyi açabilirsin.',
  'app.page.channelContent.waitingTitle': 'Kanal seçimi bekleniyor',
  'app.page.channelPlaceholder.body':
    'Sağ panel, metin ve ses kanallarını seçtiğinde aynı derinlik diliyle açılacak.',
  'app.page.channelPlaceholder.kicker': 'Gezinme',
  'app.page.channelPlaceholder.title': 'Kanal alanı beklemede',
  'app.page.groupCreated': 'Grup oluşturuldu',
  'app.page.groupModal.confirm': 'Grubu oluştur',
  'app.page.groupModal.description':
    'Grup sohbetleri yalnızca kabul edilmiş arkadaşlarla açılır. İstersen ismi boş bırakabilirsin.',
  'app.page.groupModal.title': 'Yeni grup oluştur',
  'app.page.inviteMemberAlreadyThere': '{name} zaten {server} sunucusunun üyesi',
  'app.page.loading.body':
    'Sunucular, kanallar ve gerçek zamanlı hatlar tek bir derin su yüzeyinde toplanıyor.',
  'app.page.loading.kicker': 'Ziverev Ivezazo',
  'app.page.loading.status': 'Veri akışı senkronize ediliyor',
  'app.page.loading.title': 'Kontrol katmanı hazırlanıyor',
  'app.page.memberPlaceholder.body': 'Aktif bir sunucu seçildiğinde ekip görünümü burada açılır.',
  'app.page.memberPlaceholder.title': 'Hazır bekliyor',
  'app.page.serverFocusDefault': 'Sessiz, cam benzeri bir operasyon yüzeyi hazır.',
  'app.page.serverInviteSent': '{server} daveti {name} adlı kullanıcıya gönderildi',
  'app.page.unblocked': '{name} için engel kaldırıldı',
  'app.updater.deepLinkFailed':
    'Masaüstü bağlantıları başlatılamadı. Uygulamayı yeniden açmayı deneyin.',
  'app.updater.downloadFailed': 'Güncelleme indirilirken bir sorun oluştu. Lütfen yeniden dene.',
  'app.updater.downloadProgress': '{downloaded} indirildi',
  'app.updater.downloadProgressWithTotal': '{downloaded} / {total} indirildi',
  'app.updater.downloading': 'Güncelleme indiriliyor...',
  'app.updater.errorTitle': 'Güncelleme tamamlanamadı',
  'app.updater.finishing': 'Kurulum tamamlanıyor. Uygulama yeniden başlatılacak.',
  'app.updater.installingTitle': (v) =>
    `Parlune güncelleniyor${text(v.version) ? ` · v${text(v.version)}` : ''}`,
  'app.updater.metaChecking': 'Güncelleme servisi kontrol ediliyor',
  'app.updater.metaError': 'Yeni sürüm zorunlu olduğu için devam etmeden önce yeniden denenmeli.',
  'app.updater.metaPreparing': 'İndirme ilerlemesi hazırlanıyor',
  'app.updater.metaProgress': (v) => `%${count(v.value)} tamamlandı`,
  'app.updater.prepareTitle': 'Parlune hazırlanıyor',
  'app.updater.skip': 'Atla ve uygulamaya devam et',
  'app.updater.startupChecking': 'Yeni sürüm var mı diye kontrol ediliyor...',
  'app.updater.updateFound': 'Yeni sürüm bulundu. İndirme başlatılıyor...',
} satisfies DictionaryPart;
