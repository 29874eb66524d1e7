/*
 * Holds the Turkish wording of the same three agreements, laid out entry for entry like the
 * English table. Sharing the slug and version constants means an acceptance names a document and a
 * date but no language, so one given on the Turkish text counts for the English one as well.
 * Nothing in the code compares the two tables. A section, bullet or required flag changed in one
 * language therefore has to be changed by hand in the other, in the same place, or readers of the
 * two languages agree to different things under one version.
 */
#include "legal/legal_documents.h"

namespace parlune::service::legal {

// Long paragraphs are split across adjacent literals on purpose.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
const std::vector<LegalDocument>& turkishDocuments() {
    // A separate static from the English one, so it is built only when this function is first
    // called. The section counts match the English table, 8, 6 and 3, and so does the split
    // between paragraphs and bullets: "3. Kim neyi görebilir" also starts with an empty paragraph
    // list. The numbers in the titles are plain text, so inserting a section means renumbering the
    // ones after it. A string_view counts bytes, not letters: with UTF-8 literals "Sözleşme" has 8
    // letters but size 10, because ö and ş take two bytes each. Cutting a text at a byte position
    // could split a letter.
    static const std::vector<LegalDocument> documents{
        {kTermsSlug,
         kTermsVersion,
         "Parlune Kullanım Koşulları",
         "Parlune'u kullanmanın kuralları: hesabın, neleri paylaşabileceğin, sunucuların nasıl yönetildiği "
         "ve "
         "kurallar çiğnendiğinde neler olacağı.",
         "Sözleşme",
         kTermsVersion,
         true,
         {
             {"1. Bu koşullar kimleri kapsar",
              {"Bu koşullar, seninle bu Parlune hizmetini işleten taraf (\"biz\") arasında yapılan bir "
               "sözleşmedir. Masaüstü uygulamasını, web uygulamasını ya da bunların arkasındaki hizmeti her "
               "kullandığında geçerlidir. Hesap oluşturarak koşulları okuduğunu ve kabul ettiğini "
               "onaylarsın.",
               "En az 13 yaşında olmalısın; ülkendeki yasalar çevrim içi hizmetleri ebeveyn izni olmadan "
               "kullanmak için daha yüksek bir yaş öngörüyorsa o yaşa ulaşmış olmalısın."},
              {}},
             {"2. Hesabın",
              {"Hesabınla yapılan her şeyden sen sorumlusun. Güçlü bir parola seç, kimseyle paylaşma ve "
               "artık "
               "kullanmadığın cihazlarda oturumu kapat: ayarlarındaki Güvenlik bölümü oturum açılmış her "
               "cihazı "
               "listeler ve oturumunu sonlandırmanı sağlar."},
              {"Kontrolünde olan bir e-posta adresi ver; hesabın onunla tanınır.",
               "Birden fazla hesabın olabilir, ancak bir yasağı aşmak ya da başka birini taklit etmek için "
               "değil.",
               "Hesabına başka birinin eriştiğini düşünüyorsan bize hemen bildir."}},
             {"3. Kabul edilebilir kullanım",
              {"Parlune, birbiriyle konuşmak isteyen insanlar içindir. Parlune'u şunlar için kullanamazsın:"},
              {"birini taciz etmek, tehdit etmek ya da korkutmak veya başkalarını buna teşvik etmek;",
               "çocukları cinselleştiren, terörü ya da şiddet içeren aşırıcılığı öven veya gerçek şiddeti "
               "yalnızca göstermek için gösteren içerik paylaşmak;",
               "başkalarının özel bilgilerini izinleri olmadan yayımlamak;",
               "spam göndermek, istemeyen kişilere reklam yapmak veya izinsiz otomatik hesaplar çalıştırmak;",
               "zararlı yazılım, oltalama bağlantıları ya da cihazlara veya hesaplara zarar vermeyi "
               "amaçlayan "
               "herhangi bir şey yaymak;",
               "başkalarının telif, marka veya diğer haklarını ihlal etmek;",
               "hizmetin işleyişini bozmak, izin almadan açık aramak ya da sınırlarını ve yasaklarını aşmaya "
               "çalışmak."}},
             {"4. İçeriğin",
              {"Paylaştığın mesajlar, dosyalar, görseller ve sesler senin olarak kalır. Bize yalnızca "
               "hizmeti "
               "çalıştırmak amacıyla bunları saklama, iletme ve paylaştığın kişilere gösterme iznini "
               "verirsin.",
               "Yüklediğin şeyi paylaşma hakkına sahip olmalısın. Bir kanalda veya konuşmada gönderilen "
               "ekleri, o "
               "kanalı veya konuşmayı okuyabilen herkes görebilir."},
              {}},
             {"5. Sunucular ve moderasyon",
              {"Sunucu sahipleri ve atadıkları moderatörler kendi sunucularının kurallarını belirler; orada "
               "mesaj "
               "silebilir, üyeleri susturabilir, zaman aşımı uygulayabilir, sunucudan atabilir veya "
               "yasaklayabilir. Bu kararlar onlara aittir; bir sunucunun kuralları ya da işlemleri bu "
               "koşulları "
               "çiğnediğinde biz devreye gireriz.",
               "Ses ve görüntü, diğer katılımcılara ulaşmak için medya sunucularımızdan geçer. Bunları "
               "kaydetmeyiz."},
              {}},
             {"6. Hesapların kısıtlanması ve kapatılması",
              {"Bu koşulları çiğneyen bir hesabı genellikle bir uyarıdan sonra, ihlal ağırsa veya yasa "
               "gerektiriyorsa hemen kısıtlayabilir ya da kapatabiliriz. Platform genelinde kısıtlanan bir "
               "hesap "
               "artık oturum açamaz ve oturumlarını sürdüremez.",
               "Parlune'u kullanmayı istediğin zaman bırakabilirsin."},
              {}},
             {"7. Hizmetin sürekliliği ve sorumluluk",
              {"Parlune'u erişilebilir, verilerini güvende tutmak için çalışırız; ancak hizmet olduğu gibi "
               "sunulur "
               "ve kesintisiz çalışacağı garanti edilmez. Yasaların izin verdiği ölçüde dolaylı zararlardan "
               "ve "
               "diğer kullanıcıların paylaştığı içerikten sorumlu değiliz. Bu koşulların hiçbir hükmü, "
               "emredici "
               "tüketici mevzuatının sana tanıdığı hakları sınırlamaz."},
              {}},
             {"8. Koşullardaki değişiklikler",
              {"Bu koşullar değiştiğinde yeni tarihli yeni bir sürüm yayımlarız. Parlune'u kullanmaya devam "
               "etmek "
               "güncel sürümü kabul etmeyi gerektirir; yeni hesaplar her zaman kayıt sırasında gösterilen "
               "sürümü "
               "kabul eder."},
              {}},
         }},
        {kPrivacySlug,
         kPrivacyVersion,
         "Parlune Gizlilik Politikası",
         "Parlune'un senin hakkında neleri, neden ve ne kadar süre sakladığı ve sahip olduğun seçenekler.",
         "Gizlilik",
         kPrivacyVersion,
         true,
         {
             {"1. Topladığımız veriler",
              {"Yalnızca hizmetin çalışması için gerekenleri saklarız:"},
              {"Hesap verileri: kullanıcı adı, görünen ad, e-posta adresi ve parolanın tek yönlü özeti "
               "(parolanın "
               "kendisi asla saklanmaz).",
               "Eklemeyi seçtiğin profil verileri: avatar, zamirler, hakkımda metni ve gizlilik ayarların.",
               "İçerik: oluşturduğun mesajlar, ekler, tepkiler ve notlar ile üyesi olduğun sunucular ve "
               "konuşmalar.",
               "Oturum verileri: oturum açılmış her cihaz için cihazın ve uygulamanın türü, IP adresi ve son "
               "kullanıldığı zaman.",
               "Sözleşme kayıtları: bu belgelerin hangi sürümünü ne zaman kabul ettiğin."}},
             {"2. Verileri nasıl kullanırız",
              {"Hizmeti çalıştırmak için: mesajları iletmek, profilini ve çevrim içi durumunu başkalarına "
               "göstermek, oturumunu açık tutmak, hesapları kötüye kullanıma karşı korumak ve Kullanım "
               "Koşulları'nı uygulamak. Verilerini satmayız ve mesajlarını reklam için kullanmayız."},
              {}},
             {"3. Kim neyi görebilir",
              {},
              {"Kullanıcı adın, görünen adın, avatarın ve çevrim içi durumun, seninle bir sunucuyu veya "
               "konuşmayı "
               "paylaşan kişilere görünür.",
               "Diğer kullanıcılar hakkında yazdığın özel notları yalnızca sen görürsün.",
               "Sunucu sahipleri ve moderatörler kendi sunucularının moderasyon kayıtlarını görebilir.",
               "Verileri yetkililere yalnızca yasa gerektirdiğinde açıklarız."}},
             {"4. Ne kadar süre saklarız",
              {"Hesap ve profil verileri hesabın var olduğu sürece saklanır. Oturum kayıtları oturum etkin "
               "olduğu "
               "sürece ve güvenlik için sona erdikten sonra kısa bir süre daha saklanır. Mesajlar; sen, bir "
               "moderatör ya da ait oldukları sunucunun silinmesi onları kaldırana kadar kalır."},
              {}},
             {"5. Güvenlik",
              {"Parolalar yalnızca Argon2id özeti olarak, oturum belirteçleri de yalnızca özet olarak "
               "saklanır. "
               "Oturum açılmış cihazlarını ayarlarındaki Güvenlik bölümünden istediğin zaman görebilir ve "
               "oturumlarını sonlandırabilirsin."},
              {}},
             {"6. Hakların",
              {"Yaşadığın yere bağlı olarak verilerine erişme, onları düzeltme, dışa aktarma ya da silme ve "
               "bazı "
               "işleme türlerine itiraz etme hakkın olabilir. Bu hakları kullanmak için bu hizmetin "
               "işletmecisiyle "
               "iletişime geç; yasanın belirlediği süre içinde yanıt veririz."},
              {}},
         }},
        {kGuidelinesSlug,
         kGuidelinesVersion,
         "Topluluk Kuralları",
         "Parlune sunucularını güler yüzlü tutmanın yolları: üyeler ve moderatörler için kısa bir rehber.",
         "Topluluk",
         kGuidelinesVersion,
         false,
         {
             {"Saygılı ol",
              {"Fikirlere karşı çık, kişilere değil. Kişisel saldırıların, hakaretlerin ve toplu linçlerin "
               "hiçbir "
               "sunucuda yeri yoktur."},
              {}},
             {"Sunucuları güvenli tut",
              {},
              {"Başkalarının beklenmedik anda görmek istemeyebileceği içeriği paylaşmadan önce uyar ya da "
               "hiç "
               "paylaşma.",
               "Kuralları çiğneyen mesajlara aynı şekilde karşılık vermek yerine onları bildir.",
               "Her sunucunun kendi kurallarına ve moderatörlerinin kararlarına saygı göster."}},
             {"Moderatörler için",
              {"Sunucunun kurallarını yazıya dök, herkese aynı şekilde uygula ve mümkün olduğunda yasaklamak "
               "yerine zaman aşımını tercih et. Moderasyon kaydı, ekibinin tutarlı kalmasına yardımcı olur."},
              {}},
         }},
    };
    // The reference stays valid until static destruction at exit, and the vector behind it is
    // const, so several threads can read it at once without a lock. Document i here has the same
    // slug as document i in the English table, since both list terms, privacy policy and
    // guidelines in that order; a document added to one table belongs at the same index in the
    // other. Copying the result would duplicate the vectors but not the text, as the copied views
    // still point at the same literals.
    return documents;
}
// NOLINTEND(bugprone-suspicious-missing-comma)

}  // namespace parlune::service::legal
